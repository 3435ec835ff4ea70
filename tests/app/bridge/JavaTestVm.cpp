// The test program's one JVM, started on first use, and the controls of the Java test host.
#include "JavaTestVm.h"

#include "GameSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The JVM takes SIGSEGV for its own null checks and safepoints; under AddressSanitizer the JVM's
// handler must keep them, and the JVM's own allocations are not ours to report as leaks.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

JavaVM* createVm() {
    std::string classPath = std::string("-Djava.class.path=") + TEST_JAVA_CLASSES;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        // Leave the process's signals (SIGINT, SIGTERM, ...) to the test program.
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        // The JVM checks every JNI call of ours (pending exceptions, wrong types) and warns.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "could not start the JVM\n");
        std::abort();
    }
    return vm;
}

jclass hostClass(JNIEnv* env) {
    jclass found = env->FindClass(GAME_HOST_CLASS);
    if (found == nullptr) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no Java test host " << GAME_HOST_CLASS;
    }
    return found;
}

jmethodID method(JNIEnv* env, jclass host, const char* name, const char* descriptor) {
    jmethodID found = env->GetStaticMethodID(host, name, descriptor);
    if (found == nullptr) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "no Java test method " << name << descriptor;
    }
    return found;
}

void failOnException(JNIEnv* env, const char* name) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "Java test method " << name << " threw";
    }
}

} // namespace

JavaVM* JavaTestVm::vm() {
    static JavaVM* const theVm = createVm();
    return theVm;
}

JNIEnv* JavaTestVm::env() {
    JNIEnv* env = nullptr;
    vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

jstring JavaTestVm::ascii(const char* text) {
    return env()->NewStringUTF(text);
}

void JavaTestVm::callVoid(const char* name, const char* descriptor, const std::vector<jvalue>& args) {
    JNIEnv* e = env();
    jclass host = hostClass(e);
    if (host == nullptr) {
        return;
    }
    if (jmethodID m = method(e, host, name, descriptor)) {
        e->CallStaticVoidMethodA(host, m, args.data());
        failOnException(e, name);
    }
    e->DeleteLocalRef(host);
}

bool JavaTestVm::callBool(const char* name, const char* descriptor, const std::vector<jvalue>& args) {
    JNIEnv* e = env();
    jclass host = hostClass(e);
    if (host == nullptr) {
        return false;
    }
    bool answer = false;
    if (jmethodID m = method(e, host, name, descriptor)) {
        answer = e->CallStaticBooleanMethodA(host, m, args.data()) == JNI_TRUE;
        failOnException(e, name);
    }
    e->DeleteLocalRef(host);
    return answer;
}

void JavaTestVm::reset() {
    callVoid("reset", "()V");
}

void JavaTestVm::script(const char* name, const char* answer) {
    jvalue args[2];
    args[0].l = ascii(name);
    args[1].l = ascii(answer);
    callVoid("script", "(Ljava/lang/String;Ljava/lang/String;)V", {args[0], args[1]});
    env()->DeleteLocalRef(args[0].l);
    env()->DeleteLocalRef(args[1].l);
}

std::vector<std::string> JavaTestVm::takeCalls() {
    JNIEnv* e = env();
    std::vector<std::string> calls;
    jclass host = hostClass(e);
    if (host == nullptr) {
        return calls;
    }
    jmethodID m = method(e, host, "takeCalls", "()[Ljava/lang/String;");
    auto array = m != nullptr ? static_cast<jobjectArray>(e->CallStaticObjectMethod(host, m)) : nullptr;
    failOnException(e, "takeCalls");
    const jsize count = array != nullptr ? e->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto line = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        // The lines are ASCII, where modified UTF-8 and UTF-8 agree.
        const char* chars = e->GetStringUTFChars(line, nullptr);
        calls.emplace_back(chars);
        e->ReleaseStringUTFChars(line, chars);
        e->DeleteLocalRef(line);
    }
    e->DeleteLocalRef(array);
    e->DeleteLocalRef(host);
    return calls;
}
