#pragma once

#include "server/BasicAuthorization.h"
#include "server/ServerConfig.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace server {

class JobScheduler;
class JobStore;
class Metrics;

// The HTTP side: the conversion API under /api/v2/, result downloads, /healthz and /metrics. Requests
// are served on the library's threads; whatever changes running jobs is posted to the scheduler on
// the main thread.
class ApiServer {
public:
    ApiServer(const ServerConfig& config, JobStore& store, JobScheduler& scheduler, Metrics& metrics);
    ~ApiServer();

    // Binds and starts serving; the port bound, or the error text.
    std::optional<QString> start(int* boundPort);
    void stop();

private:
    void routes();
    // True when the request may go on to its route; otherwise the response says why not.
    bool screen(const httplib::Request& request, httplib::Response& response) const;
    bool authorized(const httplib::Request& request, httplib::Response& response) const;
    void startConversion(const httplib::Request& request, httplib::Response& response);
    void status(const QString& id, const httplib::Request& request, httplib::Response& response);
    void download(const QString& id, const QString& token, const QString& extension, httplib::Response& response);
    QString downloadBase(const httplib::Request& request) const;

    const ServerConfig& m_config;
    JobStore& m_store;
    JobScheduler& m_scheduler;
    Metrics& m_metrics;
    BasicAuthorization m_authorization;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_listenSocket = -1;
    int m_boundPort = 0;
    // Held from the queue count to the insert, so that concurrent requests cannot all pass the limit.
    std::mutex m_admission;
};

} // namespace server
