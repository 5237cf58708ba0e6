#pragma once

// The program's exit statuses, as the system's own tools use them.
namespace ExitStatus {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1; // after a failure that was reported
inline constexpr int kUsage = 2;   // wrong usage

} // namespace ExitStatus
