// The log server's replies as the game reads them: the input as the answer to a "select" of the
// log viewer (decoded and rendered as its table and both copied tables), and as the queue of
// reports waiting for the server ("pending-logs.json"), which is read, grown by one report and
// written back.
#include "fuzz_support.h"

#include "engine/base/files.h"
#include "services/form_logs.h"
#include "services/my_sql_log.h"

using namespace lh;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::BeginInput();
    const std::string input(fuzz::Text(data, size));

    formLogs viewer;
    (void)viewer.DecodeJson(input);
    (void)viewer.DecodeJsonAllLevels(input);
    (void)viewer.GameLogs.ToText();

    const std::string dir = fuzz::FreshFolder("data");
    Files::SetDataDir(dir);
    fuzz::Write(Files::Join(dir, MySqlLog::QueueFile), input);
    MySqlLog& log = MySqlLog::Instance();
    log.Forget();
    const size_t before = log.Pending();
    // No server is set, so nothing is sent; the report only joins the queue.
    log.Enqueue({{"operation", "savelog"}, {"level", "1"}});
    if (log.Pending() != std::min(before + 1, MySqlLog::MaxQueued)) {
        std::fprintf(stderr, "a queued report was lost: %zu waited before, %zu after\n", before, log.Pending());
        std::abort();
    }
    log.Forget();
    return 0;
}
