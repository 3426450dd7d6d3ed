#include "loop/stop_signals.h"

#include <signal.h>

#include <csignal>

#include "base/safe_file.h"

namespace zv {

namespace {

volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t politely = 0;
volatile std::sig_atomic_t signalsSeen = 0;

void OnStopSignal(int sig) {
  if (politely && signalsSeen == 0) {
    signalsSeen = 1;
    stopAsked = 1;
    return;
  }
  RemoveOwnTemporariesNow();
  // Ended by the signal, as its sender expects to see.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

void SetStopPolitely(bool on) { politely = on ? 1 : 0; }

void RequestStop() { stopAsked = 1; }

bool TakeStopRequest() {
  if (!stopAsked) return false;
  stopAsked = 0;
  return true;
}

}  // namespace zv
