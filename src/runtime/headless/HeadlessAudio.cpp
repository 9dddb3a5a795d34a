/*
 * Registers one audio object with the runtime twice: as sound and as scheduler.
 */
#include "runtime/headless/HeadlessAudio.hpp"

namespace rt {

std::shared_ptr<HeadlessAudio> HeadlessAudio::install(Runtime& rt) {
    auto a = std::make_shared<HeadlessAudio>(rt);
    rt.setAudio(a);
    rt.addScheduler(a.get());
    return a;
}

} // namespace rt
