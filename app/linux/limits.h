// The process's limits on descriptors and address space. A start with too few of either
// fails in ways that say nothing true: GLib ends the process with a trap, a thread that
// cannot be made leaves Qt waiting forever, a font that cannot be opened is called missing.
#pragma once

#include <cstdint>
#include <string>

// What a start needs, with room for a session bus, the accessibility bus and the guard's peers.
inline constexpr std::uint64_t NeededDescriptors = 32;
inline constexpr std::uint64_t NeededAddressSpace = std::uint64_t{160} << 20; // bytes

// The line for limits below what a start needs (descriptors: how many may be open; address
// space in bytes; UINT64_MAX for no limit), or empty when they are enough.
std::string LimitShortfall(std::uint64_t descriptors, std::uint64_t addressSpace);

// Raises the soft limits on descriptors and address space to the hard ones, keeps the
// threads' allocations in one arena under an address space limit, and returns
// LimitShortfall of what the limits then are.
std::string RaiseLimits();
