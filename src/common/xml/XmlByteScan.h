#pragma once

// Byte searches of the 8-bit reader (internal to the XML library), 16 bytes
// at a time where the processor has SSE2.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zova::detail {

// Index of the first c in s[from, n), or n.
inline size_t FindByte(const char* s, size_t from, size_t n, char c) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
    if (hits) return i + static_cast<size_t>(__builtin_ctz(hits));
  }
  for (; i < n; ++i)
    if (s[i] == c) return i;
  return n;
#else
  if (i >= n) return n;
  const void* hit = std::memchr(s + i, c, n - i);
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s) : n;
#endif
}

// Index of the first byte of s[from, n) at or above 0x80, or n.
inline size_t FindNonAscii(const char* s, size_t from, size_t n) {
  size_t i = from;
#if defined(__SSE2__)
  for (; i + 64 <= n; i += 64) {
    const __m128i* p = reinterpret_cast<const __m128i*>(s + i);
    __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                               _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
    if (_mm_movemask_epi8(any)) break;
  }
  for (; i + 16 <= n; i += 16) {
    unsigned high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
    if (high) return i + static_cast<size_t>(__builtin_ctz(high));
  }
#else
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, s + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
#endif
  for (; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
  return n;
}

// A run of blanks: where it stops (the first other byte, or n) and the
// carriage returns in it.
struct TxmlBlankRun {
  size_t stop;
  size_t carriageReturns;
  size_t lastCarriageReturn;  // valid when carriageReturns > 0
};

// Skips the bytes up to 32 (the blanks of the 8-bit reader) from s[from].
inline TxmlBlankRun SkipLatin1Blanks(const char* s, size_t from, size_t n) {
  TxmlBlankRun run{from, 0, 0};
  size_t i = from;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(32);
  const __m128i zero = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Bytes up to 32 are those that saturate to zero when 32 is taken away.
    unsigned blank =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, space), zero)));
    unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    unsigned other = ~blank & 0xFFFFu;
    if (other) {
      unsigned k = static_cast<unsigned>(__builtin_ctz(other));
      crs &= (1u << k) - 1;
      if (crs) {
        run.carriageReturns += static_cast<size_t>(__builtin_popcount(crs));
        run.lastCarriageReturn = i + 31 - static_cast<size_t>(__builtin_clz(crs));
      }
      run.stop = i + k;
      return run;
    }
    if (crs) {
      run.carriageReturns += static_cast<size_t>(__builtin_popcount(crs));
      run.lastCarriageReturn = i + 31 - static_cast<size_t>(__builtin_clz(crs));
    }
  }
#endif
  for (; i < n && static_cast<unsigned char>(s[i]) <= 32; ++i)
    if (s[i] == '\r') {
      ++run.carriageReturns;
      run.lastCarriageReturn = i;
    }
  run.stop = i;
  return run;
}

}  // namespace zova::detail
