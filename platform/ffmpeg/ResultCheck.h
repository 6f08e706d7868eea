#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether a finished run made media at all. A run whose input streams hold nothing still writes a
// container's header and trailer and ends without an error; that file is no result.
class ResultCheck {
public:
    // What is wrong with the file at path; empty when it opens as one media file and gives a packet.
    static std::optional<std::string> fault(const std::string& path);
};

} // namespace platform
