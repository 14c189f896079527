// Test helpers that point the per-user root somewhere else for a while.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets or clears environment variables and restores them when it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
        }
    }
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh, empty per-user root below the test process's root, in force while it lives.
class ScopedUserRoot {
public:
    explicit ScopedUserRoot(const std::string& name) : path_(std::filesystem::path(std::getenv("KV_HOME")) / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        environment_.set("KV_HOME", path_.c_str());
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    ScopedEnvironment environment_;
};
