// The per-user value store that stands in for the registry: one SQLite database in the per-user
// root, shared safely by every process and thread of the user.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <variant>
#include <vector>

namespace kvutil {

// A stored value. Text is UTF-8; the alternatives' order is the type number kept in the database.
using StoredValue = std::variant<bool, std::int32_t, std::string, std::vector<std::uint8_t>>;

// Key paths are backslash-separated, like registry paths; keys and value names are matched
// without regard to ASCII case. Every operation is one transaction and retries while another
// process holds the database.
class UserStore {
public:
    // The connection of the calling thread to the database of the current per-user root, opened on
    // first use and reused afterwards.
    static UserStore& ForThisThread();

    std::optional<StoredValue> Read(std::string_view key, std::string_view name);
    void Write(std::string_view key, std::string_view name, const StoredValue& value);
    // Answers whether a value was there.
    bool Remove(std::string_view key, std::string_view name);

    // Joins key paths and drops empty parts, so "A\\", "\\A" and "A" name one key.
    static std::string JoinKey(std::string_view parent, std::string_view child);

    UserStore(const UserStore&) = delete;
    UserStore& operator=(const UserStore&) = delete;
    ~UserStore();

private:
    struct Database;
    explicit UserStore(std::string databasePath);

    std::string databasePath_;
    pid_t ownerProcess_;
    std::unique_ptr<Database> database_;
};

} // namespace kvutil
