#include "services/my_sql_log.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/game_config.h"
#include "app/main_controller.h"
#include "app/save_data.h"
#include "core/card_board.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/scene/world.h"

namespace lh {

MySqlLog& MySqlLog::Instance() {
    static MySqlLog instance;
    return instance;
}

bool MySqlLog::SetServer(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0, https = url.rfind("https://", 0) == 0;
    const size_t hostAt = http ? 7 : 8;
    bool ok = (http || https) && url.size() > hostAt && url[hostAt] != '/';
    for (unsigned char c : url) ok = ok && c > 0x20 && c < 0x7f;
    if (!ok) {
        Debug::LogError("Log server address '" + url + "' is not an http or https address; it is not used");
        return false;
    }
    Settings::SetString(ServerKey, url);
    return true;
}

std::string MySqlLog::Server() {
    return Settings::GetString(ServerKey);
}

std::string MySqlLog::Endpoint() {
    std::string url = Server();
    if (url.empty()) return "";
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + Path;
}

HttpFields MySqlLog::SaveFields(const CardBoard& board, const Player& player, const GameConfig& config) {
    const PlayerSaveData& p = player.SaveData;
    auto count = [](const std::vector<Card*>& pile) { return std::to_string(pile.size()); };
    return {
        {"operation", "savelog"},
        {"game", GameNumber},
        {"gameversion", config.GameVersion.GameVersionAsText()},
        {"username", p.Name},
        {"level", std::to_string(p.ActiveLevel)},
        {"levelfilename", std::to_string(p.ActiveLevelFileName)},
        {"time", std::to_string(std::lround(board.PlayingTickCount))},
        {"cardsontable", count(board.Mesa)},
        {"cardsondeck", count(board.Deck)},
        {"cardsondeckvirado", count(board.DeckVirado)},
        {"stars", std::to_string(board.Stats.TotalStars)},
        {"usedboosters", std::to_string(board.Stats.TotalBoostersUsados)},
    };
}

void MySqlLog::Log(const CardBoard& board) {
    Main* m = Main::main();
    lh::Player* player = m ? m->Player() : nullptr;
    if (!m || !player) {
        Debug::LogError("Error saving Log : no player - the report is not made");
        return;
    }
    if (Server().empty()) {
        Debug::Log("Gameplay log of level " + std::to_string(player->SaveData.ActiveLevel) +
                   " is not sent: no log server is set");
        return;
    }
    Enqueue(SaveFields(board, *player, m->Config));
}

void MySqlLog::Enqueue(HttpFields fields) {
    LoadQueue();
    _queue.push_back(std::move(fields));
    if (_queue.size() > MaxQueued) {
        Debug::LogError("Gameplay log queue is full; the oldest report is dropped");
        // The one on its way stays: its answer removes the front.
        _queue.erase(_queue.begin() + (_inFlight ? 1 : 0));
    }
    SaveQueue();
    Flush();
}

std::size_t MySqlLog::Pending() {
    LoadQueue();
    return _queue.size();
}

void MySqlLog::Flush() {
    if (_inFlight) return;
    LoadQueue();
    if (_queue.empty()) return;
    std::string endpoint = Endpoint();
    if (endpoint.empty()) return;
    _retryIn = RetrySeconds;
    _inFlight = Http::PostForm(
        endpoint, _queue.front(),
        {.TimeoutMs = 10000, .OnDone = [this](const HttpReply& reply) { Answered(reply); }, .KeepAcrossScenes = true});
}

void MySqlLog::Answered(const HttpReply& reply) {
    _inFlight.reset();
    LoadQueue();
    if (reply.Ok() && reply.Body == "0") {
        Debug::Log("Log Saved! " + reply.Body);
        if (!_queue.empty()) _queue.erase(_queue.begin());
        SaveQueue();
        Flush();
        return;
    }
    Debug::LogError("Error saving Log : " + reply.ErrorText() + " - " + reply.Body);
    // A report the server refuses as malformed will never be taken; the others wait for a retry.
    const bool refused =
        reply.Error.empty() && reply.Status >= 400 && reply.Status < 500 && reply.Status != 408 && reply.Status != 429;
    if (refused && !_queue.empty()) {
        Debug::LogError("Gameplay log report refused by the server; it is dropped");
        _queue.erase(_queue.begin());
        SaveQueue();
        Flush();
    }
}

void MySqlLog::Update(float realSeconds) {
    if (_inFlight) return;
    _retryIn -= realSeconds;
    if (_retryIn > 0) {
        if (!_queue.empty()) World::WakeIn(_retryIn);  // the next try comes on time on a still screen
        return;
    }
    _retryIn = RetrySeconds;
    if (!_queue.empty() || _loadedFrom != Files::DataDir()) Flush();
}

void MySqlLog::Forget() {
    if (_inFlight) _inFlight->Abort();
    _inFlight.reset();
    _loadedFrom.clear();
    _queue.clear();
}

void MySqlLog::LoadQueue() {
    const std::string& dir = Files::DataDir();
    if (_loadedFrom == dir) return;
    _loadedFrom = dir;
    _queue.clear();
    _inFlight.reset();
    std::string path = Files::Join(dir, QueueFile);
    if (!Files::Exists(path)) return;
    std::string error;
    auto text = Files::ReadText(path, &error);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_array()) {
        // Kept aside, not overwritten: the reports in it may still be read by hand.
        std::string aside = path + ".unreadable";
        Files::Move(path, aside);
        Debug::LogError("Gameplay log queue " + path + " cannot be read; moved to " + aside);
        return;
    }
    for (const auto& item : doc) {
        if (!item.is_array()) continue;
        HttpFields fields;
        for (const auto& pair : item)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                fields.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        if (!fields.empty()) _queue.push_back(std::move(fields));
    }
    // A file grown past the cap elsewhere (by hand, another build) is cut as the queue would be.
    if (_queue.size() > MaxQueued) {
        Debug::LogError("Gameplay log queue holds " + std::to_string(_queue.size()) + " reports; the oldest " +
                        std::to_string(_queue.size() - MaxQueued) + " are dropped");
        _queue.erase(_queue.begin(), _queue.end() - static_cast<std::ptrdiff_t>(MaxQueued));
    }
}

void MySqlLog::SaveQueue() {
    std::string path = Files::Join(_loadedFrom, QueueFile);
    if (_queue.empty()) {
        if (Files::Exists(path)) Files::Remove(path);
        return;
    }
    nlohmann::json doc = nlohmann::json::array();
    for (const HttpFields& fields : _queue) {
        nlohmann::json item = nlohmann::json::array();
        for (const auto& [name, value] : fields) item.push_back({name, value});
        doc.push_back(std::move(item));
    }
    FileResult written = Files::WriteText(path, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!written) Debug::LogError("Gameplay log queue not written: " + written.error);
}

}  // namespace lh
