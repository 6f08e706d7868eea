#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace server {

// Which of the server's answers a request's method and (decoded) path ask for, and the parts the path
// carries. A part is only ever letters and digits: it names a job, its token or a file extension, and
// becomes part of a file's path.
class ApiRoutes {
public:
    enum class Route { startConversion, status, cancel, confirm, download, health, ready, metrics };
    struct Match {
        Route route;
        // The whole path first, then the captured parts: a job's id; for a download its token and
        // the result's extension.
        QStringList parts;
    };

    static constexpr char kApi[] = "/api/v2/";

    // A HEAD asks for what its GET would; nothing when no route takes the request.
    static std::optional<Match> match(const std::string& method, const std::string& path);
};

} // namespace server
