/*
 * Blanks unwanted bytes in the caller's own buffer, one for one, so nothing after them moves.
 * QUITA works out how much of the buffer to clean and leaves the rest to clean_text, which other
 * code can call directly.
 */
#include "suite/text_cleaning.h"

#include <algorithm>

#include "common/binary.h"
#include "common/context_area.h"

namespace coopmod::suite {

namespace {

constexpr std::size_t kTextLengthWidth = 4;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr char kColumnSeparator = '|';

class Quita : public runtime::Program {
  public:
    void run(runtime::Runtime&, runtime::Args args) override {
        param(args, 0, common::ContextArea::kSize, "QUITA");
        param(args, 1, 0, "QUITA");
        const common::Field buffer = args[1];
        const std::int32_t length =
            common::binary::get32(param(args, 2, kTextLengthWidth, "QUITA"));
        // A negative length is raised to 0 before the cast, which would otherwise turn -1 into a
        // huge size and clean the whole buffer. With a buffer of 50 bytes, a length of 80 gives 50
        // and -1 gives 0.
        const std::size_t n =
            std::min(buffer.size(), static_cast<std::size_t>(std::max<std::int32_t>(length, 0)));
        clean_text(buffer.first(n));
        set_return_code(0);
    }
};

}  // namespace

void clean_text(common::Field text) {
    for (char& c : text) {
        // Where char is signed, a byte such as 0xF1 is negative and would pass for a control
        // character in the comparison below.
        const auto u = static_cast<unsigned char>(c);
        if (u < kFirstPrintable || u == kDelete || c == kColumnSeparator)
            c = ' ';
    }
}

void add_text_cleaning(runtime::Runtime& rt) {
    rt.add("QUITA", runtime::Runtime::Factory{[] { return std::make_unique<Quita>(); }});
}

}  // namespace coopmod::suite
