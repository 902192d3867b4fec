#pragma once
// Bounds every test in time: a test that runs past its limit ends the whole test process,
// and with it (through a job object) every program it started.
namespace note::test {

void InstallWatchdog(unsigned secondsPerTest);
// Gives the running test a bound of its own, counted from now; the next test has the usual one.
void ExtendWatchdog(unsigned seconds);

}  // namespace note::test
