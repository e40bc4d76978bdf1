/*
 * Writes an error reply as compact JSON, replacing invalid UTF-8 instead of throwing.
 */
#include "data/webservices/Response.h"

namespace skyrend::data {

std::string ErrorResponse::ToString() const {
    return WriteRecord(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace skyrend::data
