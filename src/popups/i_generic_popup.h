#pragma once
// What every popup content component offers the popup framework.
namespace quiz {

class IGenericPopup {
public:
    virtual ~IGenericPopup() = default;
    // Each page, when the whole popup closes.
    virtual void OnClose() = 0;
    // Once, after the content is placed in the container and before it shows.
    virtual void OnOpen() = 0;
    // When back leaves this page for the one under it (the page then goes).
    virtual void OnBack() {}
};

}  // namespace quiz
