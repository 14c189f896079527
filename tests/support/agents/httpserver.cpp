#include "httpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

HttpServer::HttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays zero, so bind lets the kernel choose a free port; getsockname then reads that
    // port back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 16) != 0 || pipe(wake_) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof(address);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, so run() only ever sees a bound listener and an open pipe.
    thread_ = std::thread([this] { run(); });
}

HttpServer::~HttpServer() {
    const char stop = 'x';
    // The byte's value is irrelevant; only the fact that wake_[0] becomes readable stops run().
    [[maybe_unused]] const auto written = write(wake_[1], &stop, 1);
    // The thread is joined before any close, so run() never polls a descriptor that has already
    // been closed.
    thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void HttpServer::Serve(const std::string& path, std::string body, int status) {
    std::lock_guard<std::mutex> hold(documentsLock_);
    documents_[path] = {status, std::move(body)};
}

std::string HttpServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void HttpServer::run() {
    while (true) {
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(waiting, 2, -1) < 0) {
            continue;
        }
        // The stop byte is checked before accept, so a connection still waiting at shutdown gets
        // no answer.
        if ((waiting[1].revents & POLLIN) != 0) {
            return;
        }
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            answer(client);
            close(client);
        }
    }
}

void HttpServer::answer(int client) {
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line that ends the headers, or at 64 KiB. A 2 s silence or EOF
    // drops the connection without a reply and without counting it.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd waiting{client, POLLIN, 0};
        if (poll(&waiting, 1, 2000) != 1) {
            return;
        }
        const ssize_t got = read(client, buffer, sizeof(buffer));
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    ++requests_;
    const auto firstSpace = request.find(' ');
    const auto secondSpace = request.find(' ', firstSpace + 1);
    // For "GET /a.xml HTTP/1.0" the spaces sit at 3 and 10, giving path "/a.xml". A query string
    // stays part of the path and must match exactly.
    const std::string path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    int status = 404;
    std::string body = "not found";
    {
        std::lock_guard<std::mutex> hold(documentsLock_);
        if (const auto found = documents_.find(path); found != documents_.end()) {
            status = found->second.first;
            body = found->second.second;
        }
    }
    // Only 200 gets "OK"; for example, 500 yields "HTTP/1.0 500 Error".
    std::string response = "HTTP/1.0 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                           "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // MSG_NOSIGNAL makes a client that hung up produce an error return instead of a SIGPIPE to
        // the test process.
        const ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}
