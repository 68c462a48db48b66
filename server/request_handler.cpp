// What each action of apis/apichat.php and apis/criatura.php does, and how its input is checked.
#include "server/request_handler.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "server/chat_store.h"
#include "server/query.h"
#include "server/text_rules.h"

namespace qv {

namespace {

// Turns one request into one reply. respond() refuses other methods, lets dispatch() pick the
// action and maps what is thrown to an error reply; the field readers throw BadRequest, so a write
// with a bad field never reaches the store. A memory-only call returns nothing when it would have
// to write or wait, and start_async() takes posts and answers through a callback. Both ways of
// posting go through the same field checks and the same rate limiter, and threads also share the
// cached public conversation and the time of the last prune.
constexpr std::string_view chat_path = "/apis/apichat.php";
constexpr std::string_view creature_path = "/apis/criatura.php";
constexpr int unknown_language = 42;
constexpr MicroTime micros_per_minute = 60'000'000;
constexpr MicroTime prune_interval = micros_per_minute;

// Thrown by the field readers; becomes a 400 reply carrying the reason.
struct BadRequest {
    std::string reason;
};

HttpReply text_reply(int status, std::string body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

void check_text(std::string_view key, std::string_view text, int max_chars, bool allow_line_breaks) {
    const auto length = utf8_length(text);
    // The length comes back empty for invalid UTF-8, so this test must stay ahead of the
    // comparison that reads *length.
    if (!length) throw BadRequest{std::string(key) + " is not valid UTF-8"};
    if (*length > std::size_t(max_chars))
        throw BadRequest{std::string(key) + " is longer than " + std::to_string(max_chars) + " characters"};
    if (has_control_bytes(text, allow_line_breaks)) throw BadRequest{std::string(key) + " holds control characters"};
}

// Typed text arrives URL-encoded; it is checked and stored decoded.
std::string read_typed(const Query& q, std::string_view key, int max_chars, bool required, bool multiline = false) {
    // Decoding first makes the limit count typed characters: "%41" counts as one, not three. Here
    // `required` refuses only an absent key; an empty value passes, which is why read_post() tests
    // for a blank message itself.
    auto text = q.decoded(key);
    if (!text) {
        if (required) throw BadRequest{std::string(key) + " is missing"};
        return {};
    }
    check_text(key, *text, max_chars, multiline);
    return *text;
}

// Identifiers and targets are kept exactly as sent, because the client compares them as sent.
std::string read_verbatim(const Query& q, std::string_view key, int max_chars, bool required) {
    auto text = q.raw(key);
    // Unlike read_typed(), a required field must also be non-empty here. The limit below counts
    // the characters as sent, so every percent escape costs three.
    if (required && (!text || text->empty())) throw BadRequest{std::string(key) + " is missing"};
    if (!text) return {};
    check_text(key, *text, max_chars, false);
    return *text;
}

std::optional<std::int64_t> parse_integer(std::string_view text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12a" gives nothing, as do an empty text, a leading space
    // or '+', and a number too large for 64 bits.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// An absent or empty integer takes `fallback`, as the game sends absent values as 0 anyway.
std::int64_t read_integer(const Query& q, std::string_view key, std::int64_t fallback, std::int64_t low,
                          std::int64_t high) {
    const auto text = q.raw(key);
    // The fallback is returned without the range check, so callers must pass one that their own
    // range allows.
    if (!text || text->empty()) return fallback;
    const auto value = parse_integer(*text);
    if (!value) throw BadRequest{std::string(key) + " is not an integer"};
    if (*value < low || *value > high)
        throw BadRequest{std::string(key) + " must be between " + std::to_string(low) + " and " + std::to_string(high)};
    return *value;
}

// The fallback is also the upper bound, so a client that sends no language and one that sends 42
// read the same.
int read_language(const Query& q) { return int(read_integer(q, "lang", unknown_language, 0, unknown_language)); }

std::int64_t read_client_time(const Query& q) {
    // When posting or announcing, "fecha" is a plain integer within 32 bits; in fetch_messages()
    // the same key holds a message time in text form.
    return read_integer(q, "fecha", 0, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
}

// Only names we know go into the log, never whatever a client put there.
std::string action_for_log(const Query& q) {
    static constexpr std::string_view known[] = {"recuperamsg", "insertamsg", "recuperaclientes", "insertacliente",
                                                 "grabajugador"};
    const auto action = q.raw("accion");
    // An absent action equals none of the names, so it falls through to "-", while a foreign one
    // becomes "unknown".
    for (const auto name : known)
        if (action == name) return std::string(name);
    return action ? "unknown" : "-";
}

// Empty text is blank too, since the search then finds nothing. Only these four ASCII characters
// count as blank.
bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

HttpReply json_reply(const nlohmann::ordered_json& array) {
    HttpReply reply;
    reply.content_type = "application/json; charset=utf-8";
    // By default dump() throws on invalid UTF-8; the replace handler writes U+FFFD instead, so one
    // bad string cannot fail the whole list.
    reply.body = array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    reply.headers.emplace_back("Cache-Control", "no-store");
    return reply;
}

HttpReply message_list(const std::vector<StoredMessage>& messages) {
    // Gives what json_reply() would for an empty array, without building one.
    // whole_public_conversation() also takes its headers from here, so the two must stay alike.
    if (messages.empty()) {
        HttpReply reply;
        reply.content_type = "application/json; charset=utf-8";
        reply.body = "[]";
        reply.headers.emplace_back("Cache-Control", "no-store");
        return reply;
    }
    auto array = nlohmann::ordered_json::array();
    for (const auto& m : messages) {
        // ordered_json keeps insertion order, so the keys reach the client in the order written
        // below. Names and texts are held decoded and are encoded again on the way out; idtel and
        // destino go out as held.
        auto& entry = array.emplace_back(nlohmann::ordered_json::object());
        entry.emplace("ID", std::to_string(m.id));
        entry.emplace("fecha", format_fecha(m.time));
        entry.emplace("fechacad", format_fechacad(m.time));
        entry.emplace("nombre", url_encode_typed(m.nombre));
        entry.emplace("msg", url_encode_typed(m.msg));
        entry.emplace("idtel", m.idtel);
        entry.emplace("destino", m.destino);
    }
    return json_reply(array);
}

}  // namespace

RequestHandler::RequestHandler(const ServerSettings& settings, ChatStore& store, Clock clock)
    : settings_(settings),
      store_(store),
      clock_(std::move(clock)),
      posts_(settings.posts_per_minute, settings.post_burst) {}

HttpReply RequestHandler::handle(std::string_view method, std::string_view path, std::string_view raw_query,
                                 std::string_view peer) {
    // The optional is read untested, which relies on the store giving a result whenever
    // memory_only is false. A new branch that returns nothing in that mode would break this.
    HttpReply reply = *respond(method, path, raw_query, peer, false);
    // Callers of handle() get the text in `body`. It is copied, not moved, because the same buffer
    // may be the cached one that other replies point to.
    if (reply.shared_body) {
        reply.body = *reply.shared_body;
        reply.shared_body.reset();
    }
    return reply;
}

std::optional<HttpReply> RequestHandler::answer_from_memory(std::string_view method, std::string_view path,
                                                           std::string_view raw_query, std::string_view peer) {
    // An empty result means the request still has to be carried out in another way. Malformed
    // requests do get their error reply here.
    return respond(method, path, raw_query, peer, true);
}

std::optional<HttpReply> RequestHandler::respond(std::string_view method, std::string_view path,
                                                 std::string_view raw_query, std::string_view peer, bool memory_only) {
    if (method != "GET") {
        auto reply = text_reply(405, "only GET is served here");
        reply.headers.emplace_back("Allow", "GET");
        return reply;
    }
    const Query query(raw_query);
    // BadRequest does not derive from std::exception, so without its own clause it would slip past
    // the last one and leave this method. For the other two, the error text goes into `note` and
    // the client sees only a general sentence.
    try {
        return dispatch(path, query, peer, memory_only);
    } catch (const BadRequest& bad) {
        auto reply = text_reply(400, "bad request: " + bad.reason);
        reply.action = action_for_log(query);
        return reply;
    } catch (const DatabaseUnavailable& error) {
        auto reply = unavailable_reply("server busy: the database is unavailable, try again in a moment", 2);
        reply.action = action_for_log(query);
        reply.note = error.what();
        return reply;
    } catch (const std::exception& error) {
        auto reply = text_reply(500, "server error: the request was not stored");
        reply.action = action_for_log(query);
        reply.note = error.what();
        return reply;
    }
}

std::optional<HttpReply> RequestHandler::dispatch(std::string_view path, const Query& query, std::string_view peer,
                                                  bool memory_only) {
    const bool chat = path == chat_path;
    // Only an unknown path is a 404. A known action sent to the wrong one of the two paths ends as
    // "unknown accion" with a 400.
    if (!chat && path != creature_path) return text_reply(404, "not found");
    const auto action = query.raw("accion");
    if (!action) throw BadRequest{"accion is missing"};

    // Stays empty when memory_only meets a write, or a fetch that the store cannot answer from
    // memory.
    std::optional<HttpReply> reply;
    if (chat && *action == "recuperamsg") {
        // Noted before the fields are read, so a fetch that ends in a 400 counts as well, and one
        // tried from memory first is noted again when it is repeated through handle().
        store_.note_fetch(peer, clock_());
        reply = fetch_messages(query, memory_only);
    } else if (chat && *action == "recuperaclientes") {
        store_.note_fetch(peer, clock_());
        reply = list_players();
    } else if (chat && *action == "insertamsg") {
        if (!memory_only) reply = post_message(query);
    } else if (chat && *action == "insertacliente") {
        if (!memory_only) reply = announce_player(query, peer);
    } else if (!chat && *action == "grabajugador") {
        if (!memory_only) reply = save_creature(query);
    } else {
        throw BadRequest{"unknown accion"};
    }
    // By now the action has matched one of the names above, so it can go to the log as sent.
    if (reply) reply->action = *action;
    return reply;
}

int RequestHandler::max_target_chars() const {
    // A target is a device identifier or a nick name as the client encodes it (up to 12 bytes a character).
    return std::max(settings_.max_device_id_chars, 12 * settings_.max_nick_chars);
}

HttpReply RequestHandler::announce_player(const Query& q, std::string_view peer) {
    PlayerPresence presence;
    presence.lang = read_language(q);
    presence.nombre = read_typed(q, "nombre", settings_.max_nick_chars, true);
    presence.idtel = read_verbatim(q, "idtel", settings_.max_device_id_chars, true);
    presence.client_time = read_client_time(q);
    // Absent or empty means online; only an explicit 0 takes the player offline, and other numbers
    // are refused.
    presence.online = read_integer(q, "online", 1, 0, 1) == 1;
    // "lat" and "lon" are always 0 from the game and are deliberately not stored.
    const MicroTime now = clock_();
    store_.set_presence(presence, now, peer);
    prune_now_and_then(now);
    return text_reply(200, presence.online ? "ok: player online" : "ok: player offline");
}

HttpReply RequestHandler::list_players() {
    // With online_minutes at 5 the window opens 5 * 60,000,000 = 300,000,000 microseconds before
    // now.
    const MicroTime since = clock_() - settings_.online_minutes * micros_per_minute;
    auto array = nlohmann::ordered_json::array();
    for (const auto& p : store_.present_players(since, settings_.player_list_limit))
        array.push_back({{"nombre", url_encode_typed(p.nombre)}, {"idtel", p.idtel}});
    return json_reply(array);
}

// Callers run this before they ask the rate limiter, so a malformed post uses up no allowance.
NewMessage RequestHandler::read_post(const Query& q) const {
    NewMessage message;
    message.nombre = read_typed(q, "nombre", settings_.max_nick_chars, true);
    message.msg = read_typed(q, "mensaje", settings_.max_message_chars, true, true);
    message.idtel = read_verbatim(q, "idtel", settings_.max_device_id_chars, true);
    message.client_time = read_client_time(q);
    // An absent target becomes the empty string, the value fetch_messages() treats as the public
    // conversation.
    message.destino = read_verbatim(q, "destino", max_target_chars(), false);
    message.lang = read_language(q);
    if (is_blank(message.msg)) throw BadRequest{"mensaje is empty"};
    return message;
}

std::optional<HttpReply> RequestHandler::refuse_too_fast(const std::string& idtel, MicroTime now) {
    // acquire() counts the post as it admits it, so a caller that then fails to store it must call
    // give_back(). At 6 posts a minute and a burst of 1, a second post 3 s after the first is told
    // to wait 7 s.
    const int wait = posts_.acquire(idtel, now);
    if (wait == 0) return std::nullopt;
    auto reply = text_reply(429, "too many messages: wait " + std::to_string(wait) + " s");
    reply.headers.emplace_back("Retry-After", std::to_string(wait));
    return reply;
}

HttpReply RequestHandler::post_message(const Query& q) {
    const NewMessage message = read_post(q);
    const MicroTime now = clock_();
    if (auto refused = refuse_too_fast(message.idtel, now)) return std::move(*refused);
    StoredMessage stored;
    try {
        stored = store_.add_message(message, now);
    } catch (const DatabaseUnavailable&) {
        posts_.give_back(message.idtel);  // a post that was not stored does not count
        // Rethrown so that respond() writes the reply and the log note.
        throw;
    }
    prune_now_and_then(now);
    return text_reply(200, "ok: message " + std::to_string(stored.id) + " stored");
}

bool RequestHandler::start_async(std::string_view method, std::string_view path, std::string_view raw_query,
                                 std::function<void(HttpReply)> reply) {
    // False means nothing was done and `reply` was not called, so the caller must serve the
    // request another way. True means the answer goes through `reply`, possibly before this
    // returns.
    if (method != "GET" || path != chat_path) return false;
    const Query q(raw_query);
    if (q.raw("accion") != "insertamsg") return false;
    // Holds `reply` by reference, so it may be used only until this method returns; `finish` below
    // carries its own copy.
    auto answer = [&reply](HttpReply r) {
        r.action = "insertamsg";
        reply(std::move(r));
    };
    NewMessage message;
    try {
        message = read_post(q);
    } catch (const BadRequest& bad) {
        answer(text_reply(400, "bad request: " + bad.reason));
        return true;
    }
    const MicroTime now = clock_();
    if (auto refused = refuse_too_fast(message.idtel, now)) {
        answer(std::move(*refused));
        return true;
    }
    // May run after this method has returned, so it copies the identifier and the callback. It
    // also keeps `this`, so the handler must outlive every post still under way.
    auto finish = [this, idtel = message.idtel, reply](std::exception_ptr error, const StoredMessage& stored) {
        HttpReply r;
        try {
            // Rethrowing here lets the clauses below sort the stored exception by type, and
            // nothing from the store escapes into the thread that runs the callback.
            if (error) std::rethrow_exception(error);
            r = text_reply(200, "ok: message " + std::to_string(stored.id) + " stored");
        } catch (const DatabaseUnavailable& e) {
            posts_.give_back(idtel);  // a post that was not stored does not count
            r = unavailable_reply("server busy: the database is unavailable, try again in a moment", 2);
            r.note = e.what();
        } catch (const std::exception& e) {
            r = text_reply(500, "server error: the request was not stored");
            r.note = e.what();
        }
        r.action = "insertamsg";
        reply(std::move(r));
    };
    try {
        // `finish` is moved away, so a throw from this call is answered through `answer`. The
        // store must either throw or run `finish`, never both, or the client would be answered
        // twice. `message` is not moved, as the catch still needs its idtel.
        store_.add_message_async(message, now, std::move(finish));
    } catch (const DatabaseUnavailable& e) {
        posts_.give_back(message.idtel);
        HttpReply r = unavailable_reply("server busy: the database is unavailable, try again in a moment", 2);
        r.note = e.what();
        answer(std::move(r));
        return true;
    }
    prune_now_and_then(now, false);
    return true;
}

// With a since-point ("fecha" and "ultid" of the newest message held) the reply holds the oldest
// messages after it, up to the history limit, so a client far behind catches up over a few polls.
// The ID decides, as long as it still names the message with that time; after a database reset
// or a prune it no longer does, and the time, which sorts, decides instead.
std::optional<HttpReply> RequestHandler::fetch_messages(const Query& q, bool memory_only) {
    const std::string destino = read_verbatim(q, "destino", max_target_chars(), false);
    read_language(q);  // checked only: every player sees every language
    const int limit = settings_.history_limit;
    // Tests for the keys, not their values: "fecha=&ultid=" passes on to the last branch below and
    // gets the newest messages without the cached body.
    if (!q.has("fecha") && !q.has("ultid")) {
        if (destino.empty()) return whole_public_conversation(memory_only);
        auto list = store_.newest(destino, limit, memory_only);
        if (!list) return std::nullopt;
        return message_list(*list);
    }

    const std::string fecha_text = q.raw("fecha").value_or("");
    const std::string id_text = q.raw("ultid").value_or("");
    std::optional<MicroTime> fecha;
    std::optional<std::int64_t> id;
    // The value is assigned inside the test. Empty text leaves it unset and is accepted; text that
    // does not parse is refused.
    if (!fecha_text.empty() && !(fecha = parse_fecha(fecha_text))) throw BadRequest{"fecha is not a message time"};
    if (!id_text.empty() && (!(id = parse_integer(id_text)) || *id < 0)) throw BadRequest{"ultid is not a message ID"};

    // Nothing can follow the newest message in any conversation, so an up-to-date client gets "[]"
    // without a list being read, whatever its target.
    if (id && fecha && store_.is_newest(*id, *fecha)) return message_list({});
    std::optional<std::vector<StoredMessage>> list;
    if (id && !fecha) {
        list = store_.after_id(destino, *id, limit, memory_only);
    } else if (id) {
        const TimeLookup held = store_.message_time(*id, memory_only);
        // Unknown means memory could not settle it, not that the message is gone. Going on would
        // compare an unsettled time and could drop a valid ID in favour of the time.
        if (!held.known) return std::nullopt;
        list = held.time == fecha ? store_.after_id(destino, *id, limit, memory_only)
                                  : store_.after_time(destino, *fecha, limit, memory_only);
    } else if (fecha) {
        list = store_.after_time(destino, *fecha, limit, memory_only);
    } else {
        list = store_.newest(destino, limit, memory_only);  // the first poll, before any list was shown
    }
    if (!list) return std::nullopt;
    return message_list(*list);
}

std::optional<HttpReply> RequestHandler::whole_public_conversation(bool memory_only) {
    // Read before the list. A message added in between then sits in a body with an older version,
    // which the next call simply rebuilds; read afterwards, an old list could be kept under the
    // new version.
    const std::int64_t version = store_.messages_version();
    {
        std::lock_guard lock(whole_mutex_);
        if (whole_version_ == version) {
            HttpReply cached = message_list({});
            cached.body.clear();
            // Only the pointer is copied under the lock. The string is const and replaced as a
            // whole, so replies can go on reading it after the cache has moved on.
            cached.shared_body = whole_body_;
            return cached;
        }
    }
    auto list = store_.newest("", settings_.history_limit, memory_only);
    if (!list) return std::nullopt;
    HttpReply reply = message_list(*list);
    auto body = std::make_shared<const std::string>(std::move(reply.body));
    reply.body.clear();
    reply.shared_body = body;
    std::lock_guard lock(whole_mutex_);
    // The list is built without the lock, so a slow thread may arrive late: if version 8 is
    // already cached, one holding 7 leaves it alone and just returns its own reply.
    if (version > whole_version_) {
        whole_version_ = version;
        whole_body_ = std::move(body);
    }
    return reply;
}

HttpReply RequestHandler::save_creature(const Query& q) {
    CreatureRecord record;
    for (std::size_t i = 0; i < creature_fields.size(); ++i) {
        // record[i] belongs to creature_fields[i], so the position in that table decides where a
        // value lands. Only the DeviceId kind is required; other absent fields become empty text
        // or 0.
        const auto& [key, kind] = creature_fields[i];
        switch (kind) {
        case CreatureFieldKind::DeviceId:
            record[i] = read_verbatim(q, key, settings_.max_device_id_chars, true);
            break;
        case CreatureFieldKind::Name:
            record[i] = read_typed(q, key, settings_.max_nick_chars, false);
            break;
        case CreatureFieldKind::Colour:
            record[i] = read_typed(q, key, settings_.max_color_chars, false);
            break;
        case CreatureFieldKind::Integer:
            record[i] = read_integer(q, key, 0, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
            break;
        case CreatureFieldKind::Verbatim:
            record[i] = read_verbatim(q, key, settings_.max_device_id_chars, false);
            break;
        }
    }
    // Reached only when every field has passed, so a creature is never saved in part.
    store_.save_creature(record, clock_());
    return text_reply(200, "ok: creature saved");
}

void RequestHandler::prune_now_and_then(MicroTime now, bool wait) {
    if (settings_.keep_days <= 0) return;
    MicroTime last = last_prune_.load();
    // Of several threads that see the interval over, the exchange lets one through and the rest
    // return. The time is taken before pruning, so a prune that fails is not tried again until the
    // interval has passed.
    if (now - last < prune_interval || !last_prune_.compare_exchange_strong(last, now)) return;
    // With keep_days at 30 this goes back 43,200 minutes, or 2,592,000,000,000 microseconds.
    const MicroTime before = now - settings_.keep_days * 24 * 60 * micros_per_minute;
    if (wait)
        store_.prune(before);
    else
        store_.prune_soon(before);
}

}  // namespace qv
