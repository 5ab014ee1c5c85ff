#pragma once
// ENet's one-time global start, shared by the rooms client and the relay.

namespace rooms {
// Starts ENet once per process; false (logged) when it cannot start.
bool EnsureEnet();
// Seconds of a steady clock, the time base of the rooms client and relay.
double SteadySeconds();
}  // namespace rooms
