#include "shift.h"

namespace vridomat {

void ShiftBytes(const char* in, char* out, std::size_t size, std::int32_t step) noexcept {
    // Only the low 8 bits of the step act: -1 is 255, 266 is 10. Taking them from the unsigned
    // form keeps INT32_MIN free of overflow.
    const auto delta = static_cast<unsigned char>(static_cast<std::uint32_t>(step));
    // A select instead of a branch lets the compiler vectorise this loop; the test is on the
    // input byte, never on the shifted one.
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(in[i]);
        out[i] = static_cast<char>(byte > 32 ? static_cast<unsigned char>(byte + delta) : byte);
    }
}

std::string ShiftText(std::string_view text, std::int32_t step) {
    std::string result(text.size(), '\0');
    ShiftBytes(text.data(), result.data(), text.size(), step);
    return result;
}

} // namespace vridomat
