// Whatever a connection sends, the running program reads at most one message within the bound
// from it: a whole message never claims more bytes than it has or than the bound, and what it
// hands over goes the same way again. The parameters it hands over are taken as a start's: a
// file named that is not there is never opened.
#include "app/command_line.h"
#include "platform/single_instance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const vx::HandOverRead r = vx::SingleInstance::readMessage(bytes);
    constexpr qsizetype most = vx::SingleInstance::HeaderBytes + vx::SingleInstance::MaxMessageBytes;
    if (r.size < 0 || r.size > most)
        std::abort();
    switch (r.state) {
    case vx::HandOverRead::State::Whole: {
        if (r.size > bytes.size())
            std::abort();
        // The message as read is whole also without what follows it.
        const vx::HandOverRead alone = vx::SingleInstance::readMessage(bytes.first(r.size));
        if (alone.state != vx::HandOverRead::State::Whole || alone.parameters != r.parameters)
            std::abort();
        const vx::HandOverRead again = vx::SingleInstance::readMessage(vx::SingleInstance::messageFor(r.parameters));
        if (again.state != vx::HandOverRead::State::Whole || again.parameters != r.parameters)
            std::abort();
        const vx::CommandLineAction action =
            vx::interpretCommandLine(r.parameters, QStringLiteral("/nowhere"), [](const QString&) { return false; });
        if (action.kind == vx::CommandLineAction::Kind::OpenFile || action.files.size() > r.parameters.size())
            std::abort();
        break;
    }
    case vx::HandOverRead::State::Incomplete:
        if (r.size != 0 && r.size <= bytes.size())
            std::abort();
        if (!r.parameters.isEmpty())
            std::abort();
        break;
    case vx::HandOverRead::State::Invalid:
        if (!r.parameters.isEmpty())
            std::abort();
        break;
    }
    return 0;
}
