// Type declarations of the test behaviours; include once per test executable.
namespace enginetest {
VESTREL_TYPE(Recorder) {
  type.Field("label", &Recorder::label);
  type.Field("value", &Recorder::value);
  type.Field("link", &Recorder::link);
}
VESTREL_TYPE(EarlyRecorder) { type.ExecutionOrder(-100); }
}  // namespace enginetest
