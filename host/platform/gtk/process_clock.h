#pragma once
// Times measured from the moment the process was created, for start-up figures.

namespace ostrel::gtk {

/// Milliseconds since the kernel created this process (its start time in
/// /proc/self/stat, clock-tick resolution), measured on the boot-time clock.
double ms_since_process_start();

/// The process start as wall-clock milliseconds since the epoch, to place page
/// time stamps (performance.timeOrigin based) on the same axis.
double process_start_epoch_ms();

}  // namespace ostrel::gtk
