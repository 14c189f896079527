// HttpServer: a small HTTP/1.0 server on 127.0.0.1, on a free port, for one test. It serves
// recorded documents by path and answers 404 for anything else; started by the constructor,
// stopped and joined by the destructor.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class HttpServer {
public:
    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void Serve(const std::string& path, std::string body, int status = 200);
    // "127.0.0.1:PORT"
    std::string Address() const;
    std::string Url(const std::string& path) const { return "http://" + Address() + path; }
    int RequestCount() const { return requests_; }

private:
    void run();
    void answer(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    unsigned short port_ = 0;
    std::mutex documentsLock_;
    std::map<std::string, std::pair<int, std::string>> documents_;
    std::atomic<int> requests_{0};
    std::thread thread_;
};
