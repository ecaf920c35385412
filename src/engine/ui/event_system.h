#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Graphic;

// Pointer positions are in canvas units of the letterboxed reference screen
// (1080 × 1920, origin bottom-left), whatever the window size, so a 200-unit
// drag is the same gesture on every screen.
struct PointerEventData {
    int pointerId = 0;  // -1 mouse, otherwise the touch's finger
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the last event
    Vec2 scrollDelta;
    Ref<GameObject> pointerEnter;     // topmost raycast target under the pointer
    Ref<GameObject> pointerPress;     // handler that got the down event
    Ref<GameObject> pointerDrag;      // handler that gets drag events
    Ref<GameObject> rawPointerPress;  // object the press hit
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    Vec3 worldPosition;  // of the hit, in world units
};

// Handlers: a component implementing one of these on the hit object, or on the
// closest ancestor that implements it, receives the event.
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
// A parent with IInitializePotentialDragHandler (scroll views) sees the press first.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw index within the frame: higher is on top
    Vec3 worldPosition;
};

// Turns pointer input into UI events on the topmost raycast target. A click is a
// press and release on the same handler without a drag past dragThreshold; a
// drag starts once the pointer moved more than dragThreshold canvas units.
class EventSystem {
public:
    static float dragThreshold();  // canvas units
    static void SetDragThreshold(float units);
    // The smallest square, in canvas units, that a press counts as a pressable
    // control's: a press on nothing pressable within that square around a smaller
    // control's centre goes to the nearest such control. 0 (the default) takes
    // presses on drawn shapes only.
    static float minimumTargetSize();
    static void SetMinimumTargetSize(float canvasUnits);

    // Every raycast target under a canvas position, topmost first. Honours canvas
    // groups (blocksRaycasts), clipping by masks and scroll views, active and enabled state.
    static std::vector<RaycastResult> RaycastAll(Vec2 canvasPosition);
    static GameObject* RaycastTop(Vec2 canvasPosition);
    static bool IsPointerOverGameObject();

    // The focused object: the last pressed selectable (or one set from code).
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);

    // Fed by the input module each frame; tests may call them directly between frames.
    static void ProcessPointerDown(int pointerId, Vec2 canvasPosition);
    static void ProcessPointerMove(int pointerId, Vec2 canvasPosition);
    static void ProcessPointerUp(int pointerId, Vec2 canvasPosition);
    static void ProcessScroll(Vec2 canvasPosition, Vec2 delta);
    // Forgets every pointer (scene changes, engine restarts).
    static void Reset();
};

}  // namespace engine
