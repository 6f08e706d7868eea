#pragma once

#include "server/BasicAuthorization.h"
#include "server/HttpServer.h"
#include "server/ServerConfig.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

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
    struct Route {
        const char* method;
        QRegularExpression path;
        // The request and the path's captured parts.
        std::function<HttpResponse(const HttpRequest&, const QStringList&)> answer;
    };

    void routes();
    // Nothing when the request may go on to its body and its route; otherwise the refusal.
    std::optional<HttpResponse> screen(const HttpRequest& head) const;
    HttpResponse answer(const HttpRequest& request) const;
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
    std::vector<Route> m_routes;
    int m_boundPort = 0;
    // Held from the queue count to the insert, so that concurrent requests cannot all pass the limit.
    std::mutex m_admission;
    // Last: it stops, and its workers end, before anything its handlers use goes.
    HttpServer m_http;
};

} // namespace server
