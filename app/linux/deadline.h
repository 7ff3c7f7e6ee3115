// What this folder's connections share, for its own files alone: waiting on a descriptor
// and sending on it, both bounded by a deadline.
#pragma once

#include <QDeadlineTimer>

#include <string_view>

// Waits until fd is ready for poll's events; false when the deadline passed first.
bool WaitReady(int fd, short events, const QDeadlineTimer& deadline);

// Sends all of bytes on the non-blocking connection fd, waiting for room until the deadline;
// false when they could not all go.
bool SendAll(int fd, std::string_view bytes, const QDeadlineTimer& deadline);
