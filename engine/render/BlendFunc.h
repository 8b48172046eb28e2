#pragma once
// How a draw mixes with what is already there: source and destination factors
// as GL names them. Pictures are uploaded with premultiplied alpha, so the
// default is (ONE, ONE_MINUS_SRC_ALPHA).

namespace engine {

struct BlendFunc {
    static constexpr unsigned kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304;
    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
    bool operator==(const BlendFunc&) const = default;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::kSrcAlpha, BlendFunc::kOne};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFunc::kOne, BlendFunc::kZero};

} // namespace engine
