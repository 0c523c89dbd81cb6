#pragma once
// Which sanitizer instruments the build, the same for every compiler: GCC names it with
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QRB_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define QRB_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(QRB_ASAN)
#define QRB_ASAN 1
#endif
#if __has_feature(thread_sanitizer) && !defined(QRB_TSAN)
#define QRB_TSAN 1
#endif
#endif
