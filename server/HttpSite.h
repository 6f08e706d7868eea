#pragma once

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace boost::asio {
class thread_pool;
}

namespace server {

// What the connections of one HTTP server share: the owner's handlers, the limits, the workers that
// run handlers, and counts. It outlives every connection.
struct HttpSite {
    struct Limits {
        std::size_t headBytes = 16 * 1024;   // request line and fields together
        std::size_t headerCount = 100;
        std::size_t targetBytes = 8 * 1024;
        std::size_t bodyBytes = 64 * 1024;   // also counts a chunked body as it arrives
        // A connection's handshake and its first request head must be in within this; a later head
        // on a kept connection within keepAliveWait.
        std::chrono::milliseconds headDeadline{10000};
        std::chrono::milliseconds keepAliveWait{5000};
        std::chrono::milliseconds bodyDeadline{10000};
        // An answer is cut when the client takes none of it for this long.
        std::chrono::milliseconds writeStall{60000};
        int requestsPerConnection = 5;
        int workers = 32;
        int pendingRequests = 1024; // waiting for a worker; beyond that, 503
        int connections = 16384;    // open at once; lowered to what the descriptor limit allows
        int connectionsPerAddress = 512; // open at once from one client address
        // After each refused credential on a connection, its next refusal waits twice as long.
        std::chrono::milliseconds firstFailureDelay{200};
        std::chrono::milliseconds longestFailureDelay{5000};
        // After a refusal, what the client still sends is read and dropped, up to these bounds, before
        // the socket closes: closing on unread bytes would reset the connection, and a reset can destroy
        // the answer before the client reads it.
        std::chrono::milliseconds lingerTime{1000};
        std::size_t lingerBytes = 4 * 1024 * 1024;
    };

    struct Handlers {
        // Judges a request on its head alone, before any body is read; an answer refuses it. Runs on a
        // network thread: it must not block.
        std::function<std::optional<HttpResponse>(const HttpRequest& head)> screen;
        // Answers a request whose body has been read. Runs on a worker; it may block.
        std::function<HttpResponse(const HttpRequest& request)> answer;
    };

    Handlers handlers;
    Limits limits;
    std::unique_ptr<boost::asio::thread_pool> workers;
    std::atomic<int> connections{0};
    std::atomic<int> pending{0};

    // The handler's answer; a failure inside it is a 500, never an exception out of a worker.
    HttpResponse answer(const HttpRequest& request) const;
    // Counts a connection from the address; false when that address holds its limit already.
    // Each admitted connection is let go once.
    bool admit(const std::string& address);
    void letGo(const std::string& address);

private:
    std::mutex m_addressesMutex;
    std::map<std::string, int> m_openByAddress; // only addresses with a connection open
};

} // namespace server
