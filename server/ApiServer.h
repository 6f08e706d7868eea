#pragma once

#include "server/BasicAuthorization.h"
#include "server/HttpServer.h"
#include "server/ServerConfig.h"

#include <QString>

#include <mutex>
#include <optional>

namespace server {

class JobScheduler;
class JobStore;
class Metrics;

// The HTTP side: the conversion API under /api/v2/, result downloads, /healthz and /metrics. Requests
// are screened on their head, then answered on the HTTP layer's workers; whatever changes running jobs
// is posted to the scheduler on the main thread.
class ApiServer {
public:
    ApiServer(const ServerConfig& config, JobStore& store, JobScheduler& scheduler, Metrics& metrics);
    ~ApiServer();

    // Binds and starts serving; the port bound, or the error text.
    std::optional<QString> start(int* boundPort);
    void stop();

private:
    // Nothing when the request may go on to its body and its route; otherwise the refusal.
    std::optional<HttpResponse> screen(const HttpRequest& head) const;
    HttpResponse answer(const HttpRequest& request);
    bool authorized(const HttpRequest& request) const;
    HttpResponse startConversion(const HttpRequest& request);
    HttpResponse status(const QString& id, const HttpRequest& request) const;
    HttpResponse download(const QString& id, const QString& token, const QString& extension) const;
    QString downloadBase(const HttpRequest& request) const;

    const ServerConfig& m_config;
    JobStore& m_store;
    JobScheduler& m_scheduler;
    Metrics& m_metrics;
    BasicAuthorization m_authorization;
    int m_boundPort = 0;
    // Held from the queue count to the insert, so that concurrent requests cannot all pass the limit;
    // waited for no longer than one call to the table may take.
    std::timed_mutex m_admission;
    // Last: it stops, and its workers end, before anything its handlers use goes.
    HttpServer m_http;
};

} // namespace server
