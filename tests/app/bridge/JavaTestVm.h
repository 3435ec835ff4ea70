#pragma once

#include <jni.h>

#include <string>
#include <vector>

/// The one JVM of the test program (a JVM cannot be created twice in a process), started on first
/// use with the test's Java classes on its class path, and the controls of the Java test host
/// (the build's host activity class, compiled from tests/app/java). Main thread only.
class JavaTestVm {
public:
    static JavaVM* vm();
    static JNIEnv* env();

    /// Forgets the recorded calls and the scripted answers.
    static void reset();
    /// Scripts the answer of `method` (ASCII with \uXXXX escapes; "!throw" makes it throw).
    static void script(const char* method, const char* answer);
    /// The calls recorded since the last take, oldest first, as the Java host wrote them.
    static std::vector<std::string> takeCalls();

    /// Calls a static void method of the host class that takes the given arguments; fails the
    /// test and clears it if it threw.
    static void callVoid(const char* method, const char* descriptor, const std::vector<jvalue>& args = {});
    /// The same for a static boolean method.
    static bool callBool(const char* method, const char* descriptor, const std::vector<jvalue>& args = {});
    /// An ASCII Java string (a local reference the caller deletes).
    static jstring ascii(const char* text);
};
