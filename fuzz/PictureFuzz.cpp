// The picture check: any text is refused with a reason or cooked into a
// file that passes the check again unchanged.
#include <cstdlib>

#include "assets/Svg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    assets::SvgResult r = assets::cookSvg(text);
    if (!r.ok) {
        if (r.why.empty()) std::abort();
        return 0;
    }
    assets::SvgResult again = assets::cookSvg(r.cooked);
    if (!again.ok || again.cooked != r.cooked) std::abort();
    return 0;
}
