#pragma once

#include "app/bridge/Host.h"

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

/// The phone's host: calls static methods of the host activity class through JNI.
///
/// The class is looked up once, when the host is made, and kept as a global reference: on a phone
/// a thread the native code attached to the VM itself sees only the system's classes, so a look-up
/// there would never find the app's. Each call looks the method up, converts the arguments in
/// descriptor order (texts through UTF-16, a null text as a null string), calls, converts the
/// result and deletes every local reference it made before returning. A class or method that
/// cannot be found, a descriptor of a kind we do not pass, or an exception thrown by
/// the host method is logged as one line (engine::Log), cleared, and answered as "missing" (the
/// caller's fallback). Descriptors may use "I", "F", "Z" and "Ljava/lang/String;" arguments and a
/// "V", "Z", "F" or "Ljava/lang/String;" result.
///
/// Call on the engine's thread. A thread that is not attached to the VM is attached for the call
/// and detached again afterwards.
class JniHost : public Host {
public:
    /// `vm` is borrowed and must outlive this host. `classPath` is in JNI form, with slashes
    /// ("com/example/coincascade/AppActivity"). Make it on a thread the VM called into (as
    /// `JNI_OnLoad`'s), where the app's class loader is the one in use; a class that is not found
    /// there leaves every call answering "missing".
    JniHost(JavaVM* vm, std::string classPath);
    /// The build's host activity class (GAME_HOST_CLASS).
    explicit JniHost(JavaVM* vm);
    /// Lets go of the class where the destroying thread is attached to the VM (a VM that is gone,
    /// or a thread it never knew, keeps it: no thread is attached just to let go).
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    /// Whether the class was found when the host was made.
    bool hasClass() const { return class_ != nullptr; }

    HostResult callStatic(std::string_view name, std::string_view descriptor,
                          const std::vector<HostArg>& args) override;

    const std::string& classPath() const { return classPath_; }

    /// A Java string made from UTF-8 (through UTF-16); null for a null text. A local reference the
    /// caller deletes. Null with the exception cleared if the VM could not make it.
    static jstring newString(JNIEnv* env, const HostText& text);
    /// The UTF-8 of a Java string; nothing for a null reference. Does not delete `value`.
    static HostText stringText(JNIEnv* env, jstring value);

private:
    HostResult callWithEnv(JNIEnv* env, std::string_view name, std::string_view descriptor,
                           const std::vector<HostArg>& args);

    JavaVM* vm_;
    std::string classPath_;
    // A global reference, or null when the class was not found.
    jclass class_ = nullptr;
};
