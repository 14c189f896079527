/*
 * Runs SNMPv2c GET requests and GETBULK-based walks against one device through net-snmp's
 * single-session API. The constructor sets the library up once per process, resolves the target
 * through NetworkGuard and opens a session to its numeric address. Get and Walk build request PDUs
 * from dotted OID text and turn replies into SnmpValue. An overall deadline set at construction
 * and the timedOut_ flag are shared by all calls: once a request goes unanswered or the deadline
 * passes, every later call returns nullopt.
 */
#include "kvutil/snmpsession.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

namespace {

constexpr unsigned short kSnmpPort = 161;

// The library's global set-up is not thread-safe; sessions made afterwards are (the
// single-session API keeps no shared state between them).
void initialiseLibrary() {
    static std::once_flag once;
    // setenv with overwrite 0 keeps any MIBS value the environment already has.
    std::call_once(once, [] {
        // No MIB files, no configuration files, no persistent state: only numeric OIDs are used.
        setenv("MIBS", "", 0);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
        netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
        snmp_disable_log();
        init_snmp("kvutil");
    });
}

std::string oidText(const oid* name, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string(name[i]);
    }
    return text;
}

bool parseOid(const std::string& text, std::vector<oid>& out) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string part = text.substr(start, dot - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 10) {
            return false;
        }
        out.push_back(static_cast<oid>(std::strtoul(part.c_str(), nullptr, 10)));
        start = dot + 1;
        if (dot == text.size()) {
            break;
        }
    }
    // The empty string fails too, since its single part is empty; more than MAX_OID_LEN parts also
    // fail.
    return !out.empty() && out.size() <= MAX_OID_LEN;
}

SnmpValue convert(const netsnmp_variable_list* variable) {
    SnmpValue value;
    switch (variable->type) {
    case ASN_INTEGER:
        value.kind = SnmpValue::Kind::Integer;
        value.integer = *variable->val.integer;
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        value.kind = SnmpValue::Kind::Integer;
        // These types are unsigned 32-bit, so the value is reread as unsigned, e.g. a stored -1
        // becomes 4294967295.
        value.integer = static_cast<std::uint32_t>(*variable->val.integer);
        break;
    case ASN_OCTET_STR:
        value.kind = SnmpValue::Kind::String;
        value.text.assign(reinterpret_cast<const char*>(variable->val.string), variable->val_len);
        break;
    case ASN_OBJECT_ID:
        value.kind = SnmpValue::Kind::Oid;
        // val_len counts bytes, so it is divided by the size of one sub-identifier.
        value.text = oidText(variable->val.objid, variable->val_len / sizeof(oid));
        break;
    // Any other type keeps the SnmpValue defaults.
    default: break;
    }
    return value;
}

// These exception values mean no data exists for the name; Get drops them and they end a walk.
bool isEndOfView(const netsnmp_variable_list* variable) {
    return variable->type == SNMP_ENDOFMIBVIEW || variable->type == SNMP_NOSUCHOBJECT ||
           variable->type == SNMP_NOSUCHINSTANCE;
}

} // namespace

struct SnmpSession::Handle {
    void* session = nullptr;
    ~Handle() {
        if (session != nullptr) {
            snmp_sess_close(session);
        }
    }
    // One request and its answer; null when nothing came back in time.
    netsnmp_pdu* exchange(netsnmp_pdu* request) {
        netsnmp_pdu* response = nullptr;
        const int status = snmp_sess_synch_response(session, request, &response);
        // On failure any partial response is freed here, so the caller sees only null.
        if (status != STAT_SUCCESS) {
            if (response != nullptr) {
                snmp_free_pdu(response);
            }
            return nullptr;
        }
        return response;
    }
};

SnmpSession::SnmpSession(const std::string& address, SnmpSessionOptions options, std::chrono::milliseconds deadline)
    : options_(std::move(options)), deadline_(std::chrono::steady_clock::now() + deadline) {
    initialiseLibrary();
    const HostAndPort target = NetworkGuard::SplitHostAndPort(address);
    // A missing port, given as 0, means the standard SNMP port 161.
    peer_ = NetworkGuard::ResolveOne(target.host, target.port == 0 ? kSnmpPort : target.port);
    NetworkGuard::CheckDestination(peer_);

    // The library is handed the numeric address only, so it never looks a name up itself.
    std::string peerName = peer_.Family() == AF_INET6 ? "udp6:[" + peer_.ToString() + "]" : "udp:" + peer_.ToString();
    // The port follows the bracketed IPv6 address, keeping its colons apart from the port's.
    peerName += ":" + std::to_string(peer_.Port());

    netsnmp_session settings;
    snmp_sess_init(&settings);
    settings.version = SNMP_VERSION_2c;
    settings.peername = peerName.data();
    settings.community = reinterpret_cast<u_char*>(options_.community.data());
    settings.community_len = options_.community.size();
    // net-snmp takes the timeout in microseconds, hence the factor of 1000.
    settings.timeout = static_cast<long>(options_.requestTimeout.count()) * 1000;
    settings.retries = options_.retries;

    handle_ = std::make_unique<Handle>();
    handle_->session = snmp_sess_open(&settings);
    if (handle_->session == nullptr) {
        KV_THROW(ExceptionNetwork, 0, "cannot open an SNMP session to " + peerName);
    }
}

SnmpSession::~SnmpSession() = default;

// timedOut_ never resets, so once set this stays false for the rest of the session.
bool SnmpSession::beforeDeadline() { return !timedOut_ && std::chrono::steady_clock::now() < deadline_; }

std::optional<std::map<std::string, SnmpValue>> SnmpSession::Get(const std::vector<std::string>& oids) {
    if (!beforeDeadline()) {
        timedOut_ = true;
        return std::nullopt;
    }
    netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GET);
    std::vector<oid> name;
    for (const std::string& text : oids) {
        // A bad OID frees the partly built request before throwing.
        if (!parseOid(text, name)) {
            snmp_free_pdu(request);
            KV_THROW(ExceptionInvalidArgument, 0, "not an object identifier: \"" + text + "\"");
        }
        snmp_add_null_var(request, name.data(), name.size());
    }
    netsnmp_pdu* response = handle_->exchange(request);
    if (response == nullptr) {
        timedOut_ = true;
        return std::nullopt;
    }
    std::map<std::string, SnmpValue> values;
    // A reply with an error status yields an empty map, not nullopt; only a missing reply counts
    // as a timeout.
    if (response->errstat == SNMP_ERR_NOERROR) {
        for (netsnmp_variable_list* v = response->variables; v != nullptr; v = v->next_variable) {
            if (!isEndOfView(v)) {
                values[oidText(v->name, v->name_length)] = convert(v);
            }
        }
    }
    snmp_free_pdu(response);
    return values;
}

std::optional<std::vector<std::pair<std::string, SnmpValue>>> SnmpSession::Walk(const std::string& rootOid) {
    std::vector<oid> root;
    if (!parseOid(rootOid, root)) {
        KV_THROW(ExceptionInvalidArgument, 0, "not an object identifier: \"" + rootOid + "\"");
    }
    std::vector<std::pair<std::string, SnmpValue>> rows;
    std::vector<oid> next = root;
    while (rows.size() < options_.maxWalkRows) {
        if (!beforeDeadline()) {
            timedOut_ = true;
            return std::nullopt;
        }
        netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GETBULK);
        request->non_repeaters = 0;
        // Each round asks for up to 32 names following next.
        request->max_repetitions = 32;
        snmp_add_null_var(request, next.data(), next.size());
        netsnmp_pdu* response = handle_->exchange(request);
        if (response == nullptr) {
            timedOut_ = true;
            return std::nullopt;
        }
        bool done = response->errstat != SNMP_ERR_NOERROR || response->variables == nullptr;
        for (netsnmp_variable_list* v = response->variables; v != nullptr && !done; v = v->next_variable) {
            const bool inside =
                v->name_length > root.size() && std::equal(root.begin(), root.end(), v->name) && !isEndOfView(v);
            // A device that answers with an OID not after the last one would keep us walking forever.
            const bool forward = snmp_oid_compare(v->name, v->name_length, next.data(), next.size()) > 0;
            if (!inside || !forward || rows.size() >= options_.maxWalkRows) {
                done = true;
                break;
            }
            // Rows are keyed by the suffix after root, e.g. walking 1.3.6.1.2.1.2.2 and receiving
            // 1.3.6.1.2.1.2.2.1.2.3 stores "1.2.3".
            rows.emplace_back(oidText(v->name + root.size(), v->name_length - root.size()), convert(v));
            // The last accepted name becomes the starting point of the next request.
            next.assign(v->name, v->name + v->name_length);
        }
        snmp_free_pdu(response);
        if (done) {
            break;
        }
    }
    // Reaching maxWalkRows returns the rows gathered so far, with nothing to mark that the walk
    // was cut short.
    return rows;
}
