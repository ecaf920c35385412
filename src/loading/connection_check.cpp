/*
 * Sends one HEAD request, suspends until it finishes and returns the response's ok flag, logging
 * the address and error on failure.
 */
#include "loading/connection_check.h"

#include "engine/core/log.h"
#include "engine/net/web_request.h"

namespace quiz {

engine::Task<bool> ConnectionCheck(std::string url) {
    auto request = engine::WebRequest::Head(url);
    engine::WebResponse& response = co_await request;
    if (!response.ok) engine::Log::Warning("Connection check failed: " + url + " (" + response.error + ")");
    co_return response.ok;
}

}  // namespace quiz
