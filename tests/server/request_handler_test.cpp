// The actions in-process, on a real SQLite file and a clock the test sets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/chat_store.h"
#include "server/request_handler.h"
#include "server/text_rules.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Calls RequestHandler directly with query strings, over a ChatStore in a temporary folder, and
// checks the JSON or the refusal that comes back. Time is a variable that the tests move by hand,
// so online windows, rate limits and pruning need no waiting. The first tests share a fixture
// whose store and handler are built before the test body runs. The later ones use Chat, which owns
// both through pointers and can replace them, to vary how much stays in memory or to play a
// restart. Polls are mostly built from the fecha and ID of an entry already received, as a client
// would do.
constexpr MicroTime minute = 60'000'000;
// In microseconds; it is 1,700,000,000 s, the same moment as the fecha that the posts and
// announcements of the fixture send.
constexpr MicroTime start_time = 1'700'000'000'000'000;

class RequestHandlerTest : public testing::Test {
protected:
    // Derived fixtures pass their settings in here, because the store and handler are built from
    // them before any test body could change them.
    explicit RequestHandlerTest(ServerSettings settings = default_settings()) : settings_(adjust(settings)) {}

    static ServerSettings default_settings() {
        ServerSettings s;
        // Zero means no limit. The clock stands still in many of these tests, so a limit would
        // never refill and would soon refuse posts.
        s.posts_per_minute = 0;
        return s;
    }

    ServerSettings adjust(ServerSettings s) {
        s.db_path = dir_.file("chat.db");
        return s;
    }

    HttpReply chat(const std::string& query) { return handler_.handle("GET", "/apis/apichat.php", query); }

    // The nick and text are encoded here, but idtel and destino go in raw. A destino with a space
    // must therefore be passed as "Red+Fox".
    HttpReply post(const std::string& idtel, const std::string& text, const std::string& destino = "",
                   const std::string& nick = "Red Fox") {
        std::string q = "accion=insertamsg&nombre=" + url_encode_typed(nick) + "&mensaje=" + url_encode_typed(text) +
                        "&idtel=" + idtel + "&fecha=1700000000";
        if (!destino.empty()) q += "&destino=" + destino;
        return chat(q + "&lang=34");
    }

    HttpReply announce(const std::string& idtel, const std::string& nick, int online) {
        return chat("accion=insertacliente&lang=34&nombre=" + url_encode_typed(nick) + "&idtel=" + idtel +
                    "&fecha=1700000000&online=" + std::to_string(online) + "&lat=0&lon=0");
    }

    nlohmann::json fetch_json(const std::string& query) {
        const HttpReply reply = chat(query);
        // A wrong status is recorded but does not stop the helper; a body that is not JSON then
        // makes parse throw, which also fails the test.
        EXPECT_EQ(reply.status, 200) << reply.body;
        return nlohmann::json::parse(reply.body);
    }

    std::vector<std::string> texts(const nlohmann::json& list) {
        std::vector<std::string> out;
        // Replies carry the text URL-encoded, so it is decoded here to compare with what was
        // typed.
        for (const auto& entry : list) out.push_back(url_decode(entry.at("msg").get<std::string>()));
        return out;
    }

    nlohmann::json whole(const std::string& extra = "") { return fetch_json("accion=recuperamsg" + extra + "&lang=34"); }

    // Polls for what follows the given entry. Both values travel as strings, so a test can also
    // change one of them first to forge a stale since-point.
    nlohmann::json since(const nlohmann::json& entry, const std::string& extra = "") {
        return fetch_json("accion=recuperamsg&fecha=" + entry.at("fecha").get<std::string>() +
                          "&ultid=" + entry.at("ID").get<std::string>() + extra + "&lang=34");
    }

    // The order of these members matters: the path is made from dir_, the store opens that path
    // and the handler uses the store. Destruction runs backwards, so the folder goes last, after
    // the store is gone.
    test::TempDir dir_;
    ServerSettings settings_;
    MicroTime now_ = start_time;
    ChatStore store_{settings_.db_path, false};
    // The clock is read through the lambda on each call, so a change to now_ holds from the next
    // request on.
    RequestHandler handler_{settings_, store_, [this] { return now_; }};
};

TEST_F(RequestHandlerTest, EveryEntryHoldsEveryKeyAsAString) {
    announce("dev-a", "Red Fox", 1);
    ASSERT_EQ(post("dev-a", "hola!").status, 200);
    const auto messages = whole();
    ASSERT_EQ(messages.size(), 1u);
    for (const char* key : {"ID", "fecha", "fechacad", "nombre", "msg", "idtel", "destino"})
        EXPECT_TRUE(messages[0].at(key).is_string()) << key;
    // Nick and text come back in URL-encoded form, with the space as "+" and the exclamation mark
    // as "%21".
    EXPECT_EQ(messages[0]["nombre"], "Red+Fox");
    EXPECT_EQ(messages[0]["msg"], "hola%21");
    EXPECT_EQ(messages[0]["destino"], "");
    const auto players = fetch_json("accion=recuperaclientes&lang=34");
    ASSERT_EQ(players.size(), 1u);
    // Comparing the whole object also shows that a player entry has no other keys.
    EXPECT_EQ(players[0], (nlohmann::json{{"nombre", "Red+Fox"}, {"idtel", "dev-a"}}));
}

TEST_F(RequestHandlerTest, WholeConversationIsTheNewestMessagesOldestFirst) {
    settings_.history_limit = 3;
    // The new limit is given to a second handler on the same store, so the test does not depend on
    // the first one noticing the change.
    RequestHandler handler(settings_, store_, [this] { return now_; });
    for (const char* text : {"one", "two", "three", "four", "five"}) post("dev-a", text);
    auto fetch = [&] {
        return texts(nlohmann::json::parse(handler.handle("GET", "/apis/apichat.php", "accion=recuperamsg&lang=34").body));
    };
    EXPECT_EQ(fetch(), (std::vector<std::string>{"three", "four", "five"}));
    // Asked twice, because reading must not change what the next read returns.
    EXPECT_EQ(fetch(), (std::vector<std::string>{"three", "four", "five"}));
    handler.handle("GET", "/apis/apichat.php", "accion=insertamsg&nombre=a&mensaje=six&idtel=d");
    // With a limit of 3, the sixth message pushes "three" out at the front.
    EXPECT_EQ(fetch(), (std::vector<std::string>{"four", "five", "six"}));
}

TEST_F(RequestHandlerTest, PollAnswersWhatCameAfterTheSincePoint) {
    for (const char* text : {"one", "two", "three"}) post("dev-a", text);
    const auto first = whole();
    // Nothing after the newest message is an empty array, not an error.
    EXPECT_EQ(since(first[2]), nlohmann::json::array());
    post("dev-b", "four");
    post("dev-b", "five");
    // The since-point is "two", and the answer starts at "three": the entry the client already
    // holds is left out.
    const auto later = since(first[1]);
    EXPECT_EQ(texts(later), (std::vector<std::string>{"three", "four", "five"}));
    // IDs and fechas both increase along the conversation.
    for (std::size_t i = 1; i < later.size(); ++i) {
        // IDs are compared as numbers, since as text "10" would sort before "9".
        EXPECT_LT(std::stoll(later[i - 1]["ID"].get<std::string>()), std::stoll(later[i]["ID"].get<std::string>()));
        // The clock does not move in this test, so the times differ only because each message gets
        // a later one than the message before it.
        EXPECT_LT(later[i - 1]["fecha"].get<std::string>(), later[i]["fecha"].get<std::string>());
    }
}

TEST_F(RequestHandlerTest, EmptySincePointAnswersTheNewestMessages) {
    // The client's first poll, before it has shown any list, carries "fecha=&ultid=".
    EXPECT_EQ(fetch_json("accion=recuperamsg&fecha=&ultid=&lang=34"), nlohmann::json::array());
    post("dev-a", "first words");
    EXPECT_EQ(texts(fetch_json("accion=recuperamsg&fecha=&ultid=&lang=34")), (std::vector<std::string>{"first words"}));
}

TEST_F(RequestHandlerTest, StaleIdFallsBackToTheMessageTime) {
    // A since-point from another database: its ID is far ahead, its time is in the past.
    post("dev-a", "old");
    const auto held = whole()[0];
    now_ += minute;
    post("dev-a", "new");
    // ID 999 is beyond the two messages stored, so it cannot mark a place among them. The time of
    // "old" is used instead, which leaves only "new".
    const std::string query = "accion=recuperamsg&fecha=" + held["fecha"].get<std::string>() + "&ultid=999&lang=34";
    EXPECT_EQ(texts(fetch_json(query)), (std::vector<std::string>{"new"}));
}

TEST_F(RequestHandlerTest, TimesStayInIdOrderWhenTheClockStepsBack) {
    post("dev-a", "one");
    now_ -= 10 * minute;
    post("dev-a", "two");
    const auto list = whole();
    ASSERT_EQ(list.size(), 2u);
    // By the clock "two" was posted ten minutes before "one", yet it must get the later time.
    // Otherwise a poll that goes by time would miss it.
    EXPECT_LT(list[0]["fecha"].get<std::string>(), list[1]["fecha"].get<std::string>());
    EXPECT_EQ(texts(since(list[0])), (std::vector<std::string>{"two"}));
}

TEST_F(RequestHandlerTest, PrivateMessagesStayOutOfThePublicConversation) {
    announce("dev-b", "Blue", 1);
    post("dev-a", "public");
    // dev-b has announced itself, so this message counts as an invitation and shows in the public
    // conversation.
    post("dev-a", "come talk", "dev-b");        // an invitation to a known device
    // No device has announced itself as "Red+Fox", so this one is readable only by asking for that
    // destino.
    post("dev-b", "just us", "Red+Fox");        // a private conversation keyed by a nick name
    EXPECT_EQ(texts(whole()), (std::vector<std::string>{"public", "come talk"}));
    const auto conversation = whole("&destino=Red+Fox");
    EXPECT_EQ(texts(conversation), (std::vector<std::string>{"just us"}));
    EXPECT_EQ(conversation[0]["destino"], "Red+Fox");  // verbatim, as the client compares it
    const auto start = whole()[0];
    // The since-point comes from the public conversation but serves for the private one too, as
    // both number their messages from one sequence.
    EXPECT_EQ(texts(since(start, "&destino=Red+Fox")), (std::vector<std::string>{"just us"}));
    auto stale = start;
    // The unknown ID forces the fallback to the message time, which must apply the same public or
    // private filter as the lookup by ID.
    stale["ID"] = "999";
    EXPECT_EQ(texts(since(stale, "&destino=Red+Fox")), (std::vector<std::string>{"just us"}));
    EXPECT_EQ(texts(since(stale)), (std::vector<std::string>{"come talk"}));
}

TEST_F(RequestHandlerTest, PlayerListHoldsOnlinePlayersSeenWithinTheWindow) {
    announce("dev-a", "Early", 1);
    now_ += 20 * minute;
    // Away is seen as recently as Late but reports online=0, which alone keeps it off the list.
    announce("dev-b", "Away", 0);
    announce("dev-c", "Late", 1);
    now_ += 15 * minute;  // dev-a was seen 35 minutes ago: outside the 30-minute window
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& p : fetch_json("accion=recuperaclientes&lang=34")) out.push_back(p["nombre"]);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Late"}));
    post("dev-a", "still here");  // posting counts as being seen
    EXPECT_EQ(names(), (std::vector<std::string>{"Early", "Late"}));
    // Going offline takes effect at once, even though the player was seen a moment ago.
    announce("dev-a", "Early", 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Late"}));
}

class RateLimitedTest : public RequestHandlerTest {
protected:
    RateLimitedTest() : RequestHandlerTest(limited()) {}
    static ServerSettings limited() {
        ServerSettings s;
        s.posts_per_minute = 6;  // one every 10 s
        // Two posts may come back to back before the rate of one per 10 s applies.
        s.post_burst = 2;
        return s;
    }
};

TEST_F(RateLimitedTest, PostingFasterThanTheRateGets429WithRetryAfter) {
    EXPECT_EQ(post("dev-a", "1").status, 200);
    EXPECT_EQ(post("dev-a", "2").status, 200);
    const HttpReply refused = post("dev-a", "3");
    EXPECT_EQ(refused.status, 429);
    ASSERT_EQ(refused.headers.size(), 1u);
    // Both posts of the burst were spent at the same instant, so the next is due a full 10 s
    // later.
    EXPECT_EQ(refused.headers[0], (std::pair<std::string, std::string>{"Retry-After", "10"}));
    // Another device still has its own allowance at the moment dev-a is refused.
    EXPECT_EQ(post("dev-b", "other player").status, 200);
    now_ += 4'000'000;
    // After 4 s, 6 of the 10 s are left. The earlier refusal did not push the moment back, and 6 s
    // later the post goes through.
    EXPECT_EQ(post("dev-a", "4").headers.at(0).second, "6");
    now_ += 6'000'000;
    EXPECT_EQ(post("dev-a", "5").status, 200);
    // The refused "3" and "4" were not stored.
    EXPECT_EQ(texts(whole()), (std::vector<std::string>{"1", "2", "other player", "5"}));
}

TEST_F(RateLimitedTest, RefusedInputDoesNotUseUpThePlayersAllowance) {
    // Five bad posts are more than the burst of 2, so if they counted, the later ones would get
    // 429 instead of 400 and the good posts below would be refused.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(post("dev-a", "\x01").status, 400);
    EXPECT_EQ(post("dev-a", "1").status, 200);
    EXPECT_EQ(post("dev-a", "2").status, 200);
}

TEST_F(RequestHandlerTest, CapsCountCharactersNotBytes) {
    // One character in two bytes of UTF-8, so 200 of them are 400 bytes and would fail a cap that
    // counted bytes.
    const std::string enye = "\xc3\xb1";
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    EXPECT_EQ(post("dev-a", repeat(enye, 200)).status, 200);
    EXPECT_EQ(post("dev-a", repeat(enye, 201)).body, "bad request: mensaje is longer than 200 characters");
    EXPECT_EQ(post("dev-a", "hi", "", repeat(enye, 32)).status, 200);
    EXPECT_EQ(post("dev-a", "hi", "", repeat(enye, 33)).body, "bad request: nombre is longer than 32 characters");
    EXPECT_EQ(post(std::string(128, 'd'), "hi").status, 200);
    EXPECT_EQ(post(std::string(129, 'd'), "hi").body, "bad request: idtel is longer than 128 characters");
    // Only the three posts exactly at a cap were stored: 200 characters of text, 32 of nick and
    // 128 of idtel.
    EXPECT_EQ(whole().size(), 3u);
}

TEST_F(RequestHandlerTest, MalformedRequestsGet400WithAReasonAndStoreNothing) {
    struct Case {
        std::string query, reason;
    };
    // Expected reasons leave out the "bad request: " prefix added below. Some rows look odd on
    // purpose: "+++" decodes to spaces and counts as empty, %c0%af is an overlong form that UTF-8
    // forbids, and an ultid that merely starts with a digit is refused as a whole.
    const Case cases[] = {
        {"", "accion is missing"},
        {"accion=borratodo", "unknown accion"},
        {"accion=grabajugador", "unknown accion"},  // belongs to apis/criatura.php
        {"accion=insertamsg&nombre=a&mensaje=hi&lang=34", "idtel is missing"},
        {"accion=insertamsg&nombre=a&mensaje=hi&idtel=&lang=34", "idtel is missing"},
        {"accion=insertamsg&nombre=a&idtel=d&lang=34", "mensaje is missing"},
        {"accion=insertamsg&nombre=a&mensaje=+++&idtel=d&lang=34", "mensaje is empty"},
        {"accion=insertamsg&nombre=a&mensaje=%ff%fe&idtel=d&lang=34", "mensaje is not valid UTF-8"},
        {"accion=insertamsg&nombre=%c0%af&mensaje=hi&idtel=d&lang=34", "nombre is not valid UTF-8"},
        {"accion=insertamsg&nombre=a%0ab&mensaje=hi&idtel=d&lang=34", "nombre holds control characters"},
        {"accion=insertamsg&nombre=a&mensaje=hi&idtel=d\xff&lang=34", "idtel is not valid UTF-8"},
        {"accion=insertamsg&nombre=a&mensaje=hi&idtel=d&fecha=soon&lang=34", "fecha is not an integer"},
        {"accion=insertamsg&nombre=a&mensaje=hi&idtel=d&lang=43", "lang must be between 0 and 42"},
        {"accion=insertacliente&lang=34&nombre=a&idtel=d&online=2", "online must be between 0 and 1"},
        {"accion=insertacliente&lang=34&idtel=d&online=1", "nombre is missing"},
        {"accion=recuperamsg&fecha=yesterday&ultid=3&lang=34", "fecha is not a message time"},
        {"accion=recuperamsg&fecha=&ultid=-1&lang=34", "ultid is not a message ID"},
        {"accion=recuperamsg&fecha=&ultid=1%20OR%201=1&lang=34", "ultid is not a message ID"},
    };
    for (const auto& c : cases) {
        const HttpReply reply = chat(c.query);
        EXPECT_EQ(reply.status, 400) << c.query;
        EXPECT_EQ(reply.body, "bad request: " + c.reason) << c.query;
    }
    // Some of the refused requests were nearly complete posts or announcements, so both lists are
    // checked for leftovers.
    EXPECT_EQ(whole(), nlohmann::json::array());
    EXPECT_EQ(fetch_json("accion=recuperaclientes&lang=34"), nlohmann::json::array());
}

TEST_F(RequestHandlerTest, OtherMethodsAndPathsAreRefused) {
    const HttpReply post_method = handler_.handle("POST", "/apis/apichat.php", "accion=recuperamsg");
    EXPECT_EQ(post_method.status, 405);
    EXPECT_EQ(handler_.handle("GET", "/apis/other.php", "accion=recuperamsg").status, 404);
    // This path exists but has its own set of actions, so a chat action there is an unknown accion
    // and not a 404.
    EXPECT_EQ(handler_.handle("GET", "/apis/criatura.php", "accion=recuperamsg").body, "bad request: unknown accion");
}

TEST_F(RequestHandlerTest, OldMessagesAndPlayersArePrunedAfterTheKeepDays) {
    announce("dev-a", "Old", 1);
    post("dev-a", "ancient");
    EXPECT_EQ(whole().size(), 1u);
    // 31 days go by without a request, so both the player and the message are past their keep time
    // when the next insert comes.
    now_ += 31LL * 24 * 60 * minute;
    announce("dev-b", "New", 1);  // the first insert after a while prunes
    EXPECT_EQ(whole(), nlohmann::json::array());
    post("dev-b", "fresh");
    EXPECT_EQ(texts(whole()), (std::vector<std::string>{"fresh"}));
    settings_.online_minutes = 7 * 24 * 60;
    RequestHandler wide_window(settings_, store_, [this] { return now_; });
    const auto players = nlohmann::json::parse(wide_window.handle("GET", "/apis/apichat.php", "accion=recuperaclientes").body);
    EXPECT_EQ(players.size(), 1u);
}

class CreatureUploadTest : public RequestHandlerTest {
protected:
    HttpReply upload(const std::string& params) {
        return handler_.handle("GET", "/apis/criatura.php", "accion=grabajugador" + params);
    }
};

TEST_F(CreatureUploadTest, StoresAllTwentyOneValuesAndReplacesThemOnTheNextUpload) {
    std::string params;
    for (std::size_t i = 0; i < creature_fields.size(); ++i) {
        const auto key = std::string(creature_fields[i].key);
        const bool integer = creature_fields[i].kind == CreatureFieldKind::Integer;
        // Each integer depends on its position, so swapped fields would show: index 2 gets -30,
        // index 15 gets 100. The low ones are negative, which covers the sign as well.
        std::string value = integer ? std::to_string(int(i) * 10 - 50) : key + "-value";
        // Sent encoded and expected decoded below, unlike chat texts, which come back encoded.
        if (key == "nombre") value = "R%c3%ado+Azul";
        params += "&" + key + "=" + value;
    }
    const HttpReply reply = upload(params);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // The loop gave cliente the value "cliente-value", and that is the key the record is stored
    // under.
    const auto record = store_.creature("cliente-value");
    ASSERT_TRUE(record);
    EXPECT_EQ(std::get<std::string>((*record)[1]), "R\xc3\xado Azul");
    for (std::size_t i = 2; i < creature_fields.size(); ++i) {
        // std::get throws if the field was stored as the other kind, so the type is checked along
        // with the value.
        if (creature_fields[i].kind == CreatureFieldKind::Integer)
            EXPECT_EQ(std::get<std::int64_t>((*record)[i]), std::int64_t(i) * 10 - 50) << creature_fields[i].key;
        else
            EXPECT_EQ(std::get<std::string>((*record)[i]), std::string(creature_fields[i].key) + "-value");
    }

    // An upload replaces the whole record instead of merging into it: nacimiento was -30, is left
    // out here, and must become 0.
    ASSERT_EQ(upload("&cliente=cliente-value&nombre=Otra&colorojo=&colorpiel=&monedas=7").status, 200);
    const auto replaced = store_.creature("cliente-value");
    EXPECT_EQ(std::get<std::string>((*replaced)[1]), "Otra");
    EXPECT_EQ(std::get<std::string>((*replaced)[3]), "");
    EXPECT_EQ(std::get<std::int64_t>((*replaced)[2]), 0);   // nacimiento absent: 0
    EXPECT_EQ(std::get<std::int64_t>((*replaced)[15]), 7);  // monedas
}

TEST_F(CreatureUploadTest, RefusesBadValuesAndKeepsTheStoredRecord) {
    ASSERT_EQ(upload("&cliente=c1&nombre=Kiko&estado=3").status, 200);
    EXPECT_EQ(upload("&nombre=Kiko").body, "bad request: cliente is missing");
    EXPECT_EQ(upload("&cliente=c1&estado=3.5").body, "bad request: estado is not an integer");
    // This is 2 to the power of 32, which would turn into 0 if it were cut to 32 bits before the
    // range check.
    EXPECT_EQ(upload("&cliente=c1&monedas=4294967296").body, "bad request: monedas must be between -2147483648 and 2147483647");
    EXPECT_EQ(upload("&cliente=c1&colorpiel=%ff").body, "bad request: colorpiel is not valid UTF-8");
    // Index 11 is estado. It still holds 3, so none of the refused uploads changed the record,
    // even in part.
    EXPECT_EQ(std::get<std::int64_t>((*store_.creature("c1"))[11]), 3);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A handler over its own store, with how many messages that store keeps in memory.
struct Chat {
    // Settings must be complete before the store opens the path and the handler takes them. The
    // clock lambda holds `this`, so a Chat must stay where it was built.
    Chat(int in_memory, int history) {
        settings.db_path = dir.file("chat.db");
        settings.posts_per_minute = 0;
        settings.history_limit = history;
        store = std::make_unique<ChatStore>(settings.db_path, false, StoreOptions{in_memory});
        handler = std::make_unique<RequestHandler>(settings, *store, [this] { return now; });
    }
    nlohmann::json get(const std::string& query, const std::string& peer = "") {
        const HttpReply reply = handler->handle("GET", "/apis/apichat.php", query, peer);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // With exceptions off, a body that is not JSON gives a discarded value, and the test goes
        // on to fail at its own comparison.
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    // Unlike the fixture's post, this one encodes nothing, so the text must already be fit for a
    // URL.
    HttpReply post(const std::string& idtel, const std::string& text, const std::string& destino = "") {
        return handler->handle("GET", "/apis/apichat.php",
                               "accion=insertamsg&nombre=Kiko&mensaje=" + text + "&idtel=" + idtel +
                                   (destino.empty() ? "" : "&destino=" + destino) + "&lang=34");
    }
    // The device ID doubles as the nick. The peer is the address the request seems to come from,
    // which the presence test uses.
    HttpReply announce(const std::string& idtel, const std::string& peer, int online = 1) {
        return handler->handle("GET", "/apis/apichat.php",
                               "accion=insertacliente&lang=34&nombre=" + idtel + "&idtel=" + idtel +
                                   "&fecha=1700000000&online=" + std::to_string(online) + "&lat=0&lon=0",
                               peer);
    }
    static std::string since(const nlohmann::json& entry, const std::string& extra = "") {
        return "accion=recuperamsg&fecha=" + entry.at("fecha").get<std::string>() +
               "&ultid=" + entry.at("ID").get<std::string>() + extra + "&lang=34";
    }
    std::vector<std::string> players() {
        std::vector<std::string> out;
        for (const auto& p : get("accion=recuperaclientes&lang=34")) out.push_back(p["idtel"]);
        return out;
    }

    // Declared first and so destroyed last, after the handler and the store that works in this
    // folder.
    test::TempDir dir;
    ServerSettings settings;
    MicroTime now = start_time;
    std::unique_ptr<ChatStore> store;
    std::unique_ptr<RequestHandler> handler;
};

// The texts stay encoded here, unlike in the fixture's texts, so expectations read "come+talk".
std::vector<std::string> msgs(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry.at("msg").get<std::string>());
    return out;
}

// A poll far behind gets the oldest messages after its since-point, whether they are still in
// memory or only in the database, and catches up over a few polls without a gap.
TEST(CatchUp, APollFarBehindGetsTheOldestMessagesAfterItsSincePointUpToTheCap) {
    // 1000 keeps all the messages in memory, while 4 leaves the older ones to be read from the
    // database. The answers must be the same.
    for (const int in_memory : {1000, 4}) {
        SCOPED_TRACE(in_memory);
        Chat c(in_memory, 3);
        for (int i = 1; i <= 10; ++i) ASSERT_EQ(c.post("dev-a", "m" + std::to_string(i)).status, 200);
        c.post("dev-a", "private", "Somebody");  // not part of the public conversation
        c.post("dev-a", "m11");
        const auto whole = c.get("accion=recuperamsg&lang=34");
        // Without a since-point the cap of 3 keeps the newest messages; with one, as below, it
        // keeps the oldest that follow it.
        EXPECT_EQ(msgs(whole), (std::vector<std::string>{"m9", "m10", "m11"}));

        // Held: only m1 (say the client fetched long ago).
        nlohmann::json held = c.get("accion=recuperamsg&fecha=&ultid=0&lang=34")[0];
        EXPECT_EQ(held["msg"], "m1");
        std::vector<std::string> seen;
        // Ten messages at three per poll take four polls (3, 3, 3 and 1), and the fifth comes back
        // empty and ends the loop.
        for (int poll = 0; poll < 5; ++poll) {
            const auto fresh = c.get(Chat::since(held));
            if (fresh.empty()) break;
            EXPECT_LE(fresh.size(), 3u);
            for (const auto& m : msgs(fresh)) seen.push_back(m);
            // The last entry of a batch becomes the next since-point, so the batches join without
            // a gap or a repeat.
            held = fresh.back();
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11"}));

        // A since-point whose ID is stale catches up by its time, also from the oldest.
        auto stale = c.get("accion=recuperamsg&fecha=&ultid=0&lang=34")[0];
        stale["ID"] = "999";
        EXPECT_EQ(msgs(c.get(Chat::since(stale))), (std::vector<std::string>{"m2", "m3", "m4"}));
    }
}

// Whether a message to a device shows in the public conversation is decided when it is read: an
// invitation sent before the invited device ever announced itself reaches it once it does.
TEST(Invitations, AnInvitationToADeviceThatAnnouncesItselfLaterStillReachesIt) {
    // With room for one message in memory, the invitation has to be found in the database when the
    // device turns up.
    for (const int in_memory : {1000, 1}) {
        SCOPED_TRACE(in_memory);
        Chat c(in_memory, 100);
        c.announce("dev-a", "10.0.0.1");
        c.post("dev-a", "hello");
        c.post("dev-a", "come+talk", "dev-late");
        c.post("dev-a", "just+us", "Kiko");
        // Neither "dev-late" nor "Kiko" is an announced device yet, so both messages stay hidden.
        EXPECT_EQ(msgs(c.get("accion=recuperamsg&lang=34")), (std::vector<std::string>{"hello"}));
        c.announce("dev-late", "10.0.0.2");
        const auto whole = c.get("accion=recuperamsg&lang=34");
        // The invitation appears at the place where it was posted, not at the time of the
        // announcement. "Kiko" is still no device, so that message stays private.
        EXPECT_EQ(msgs(whole), (std::vector<std::string>{"hello", "come+talk"}));
        EXPECT_EQ(whole[1]["destino"], "dev-late");
        EXPECT_EQ(msgs(c.get("accion=recuperamsg&destino=Kiko&lang=34")), (std::vector<std::string>{"just+us"}));
    }
}

// Fetches carry no identity: a fetch from the address a player last announced from counts as
// seeing that player, so a player who keeps polling stays listed and one who stops drops off.
TEST(Presence, PlayersWhoKeepPollingFromTheirAddressStayListedAcrossARestart) {
    Chat c(1000, 100);
    c.settings.online_minutes = 5;
    // The handler is built again so that the 5-minute window set above is sure to apply.
    c.handler = std::make_unique<RequestHandler>(c.settings, *c.store, [&c] { return c.now; });
    c.announce("dev-polling", "10.0.0.1");
    c.announce("dev-quiet", "10.0.0.2");
    c.announce("dev-left", "10.0.0.3");
    c.announce("dev-left", "10.0.0.3", 0);  // said goodbye: polls from there no longer list it
    for (int i = 0; i < 10; ++i) {          // ten minutes of polls every 8 s from 10.0.0.1 and .3
        // 8 polls of 8 s are 64 s, so the ten rounds take 640 s, more than twice the online
        // window.
        for (int k = 0; k < 8; ++k) {
            c.now += 8'000'000;
            c.get("accion=recuperamsg&fecha=&ultid=&lang=34", "10.0.0.1");
            c.get("accion=recuperamsg&fecha=&ultid=&lang=34", "10.0.0.3");
        }
    }
    // dev-quiet was last seen 640 s ago. dev-left has polls coming from its address, but its
    // goodbye outweighs them.
    EXPECT_EQ(c.players(), (std::vector<std::string>{"dev-polling"}));

    // The visits have to be in the database before the store is dropped, or the new one could not
    // know of them.
    c.store->flush_fetch_addresses(c.now);  // what the store's thread does every few seconds
    // The handler goes before the store it works on, and the old store is gone before a new one
    // opens the same file.
    c.handler.reset();
    c.store.reset();
    c.store = std::make_unique<ChatStore>(c.settings.db_path, false);
    c.handler = std::make_unique<RequestHandler>(c.settings, *c.store, [&c] { return c.now; });
    EXPECT_EQ(c.players(), (std::vector<std::string>{"dev-polling"}));
    // Six minutes is past the 5-minute window, so the last poll no longer counts.
    c.now += 6 * minute;  // and then it stopped polling
    EXPECT_EQ(c.players(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
