// frontend/links.json: any text gives usable links.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/frontend/front_end_links.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Parse takes the text itself, so no asset override is needed.
    const auto links = game::frontend::FrontEndLinks::Parse(std::string(reinterpret_cast<const char*>(data), size));
    // Infinity is greater than zero, hence the separate finiteness check.
    fuzz::Require(std::isfinite(links.promotionInterval) && links.promotionInterval > 0, "promotion interval");
    return 0;
}
