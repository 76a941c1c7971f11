// A loadable module for the loader tests: one entry point by name, one by number.
extern "C" int ModuleAnswer() {
    return 42;
}
extern "C" int Ordinal10() {
    return 10;
}
