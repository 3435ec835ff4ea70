// The phone's host over JNI: the activity's class, its static methods and the values passed across.
#include "app/bridge/JniHost.h"

#include "GameSettings.h"
#include "app/bridge/Utf16.h"
#include "engine/core/Log.h"

#include <optional>
#include <utility>

namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// The parts of a method descriptor we can pass: one letter per argument ('I', 'F', 'Z', or 'T' for
// a text) and the result's letter ('V', 'I', 'F', 'Z' or 'T').
struct Signature {
    std::string params;
    char result = 0;
};

// Reads one type at `pos`, advancing past it; 0 for a type we do not pass.
char readType(std::string_view descriptor, std::size_t& pos) {
    if (pos >= descriptor.size()) {
        return 0;
    }
    const char c = descriptor[pos];
    if (c == 'I' || c == 'F' || c == 'Z' || c == 'V') {
        ++pos;
        return c;
    }
    if (descriptor.substr(pos, kStringType.size()) == kStringType) {
        pos += kStringType.size();
        return 'T';
    }
    return 0;
}

std::optional<Signature> parse(std::string_view descriptor) {
    if (descriptor.empty() || descriptor.front() != '(') {
        return std::nullopt;
    }
    Signature signature;
    std::size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        const char type = readType(descriptor, pos);
        if (type == 0 || type == 'V') {
            return std::nullopt;
        }
        signature.params.push_back(type);
    }
    if (pos >= descriptor.size()) {
        return std::nullopt;
    }
    ++pos;
    signature.result = readType(descriptor, pos);
    if (signature.result == 0 || signature.result == 'I' || pos != descriptor.size()) {
        return std::nullopt;
    }
    return signature;
}

bool argFits(char type, const HostArg& arg) {
    switch (type) {
    case 'I':
        return std::holds_alternative<std::int32_t>(arg);
    case 'F':
        return std::holds_alternative<float>(arg);
    case 'Z':
        return std::holds_alternative<bool>(arg);
    default:
        return std::holds_alternative<HostText>(arg);
    }
}

// Through the game's log: on a phone, where stderr is thrown away, these lines are the only trace
// of a host method the game cannot reach.
void logLine(std::string_view what, std::string_view classPath, std::string_view name,
             std::string_view descriptor) {
    std::string line = "JniHost: ";
    line.append(what).append(" ").append(classPath);
    if (!name.empty()) {
        line.append(".").append(name);
    }
    line.append(descriptor);
    engine::Log::write(engine::Log::Level::Warning, line);
}

// Clears a pending exception; true if there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// The local references of one call, deleted together on every way out.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    // Newest first: the result, then the argument strings.
    ~LocalRefs() {
        for (auto ref = refs_.rbegin(); ref != refs_.rend(); ++ref) {
            env_->DeleteLocalRef(*ref);
        }
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;

    template <typename T> T keep(T ref) {
        if (ref != nullptr) {
            refs_.push_back(ref);
        }
        return ref;
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

} // namespace

JniHost::JniHost(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {
    JNIEnv* env = nullptr;
    if (vm_ == nullptr || vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        logLine("made on a thread the VM does not know, so no class for", classPath_, "", "");
        return;
    }
    clearException(env);
    const jclass local = env->FindClass(classPath_.c_str());
    if (local == nullptr) {
        clearException(env);
        logLine("no class", classPath_, "", "");
        return;
    }
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
}

JniHost::~JniHost() {
    JNIEnv* env = nullptr;
    if (class_ != nullptr && vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        env->DeleteGlobalRef(class_);
    }
}

JniHost::JniHost(JavaVM* vm) : JniHost(vm, GAME_HOST_CLASS) {}

HostResult JniHost::callStatic(std::string_view name, std::string_view descriptor,
                               const std::vector<HostArg>& args) {
    if (vm_ == nullptr) {
        return {};
    }
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return callWithEnv(env, name, descriptor, args);
    }
    if (state != JNI_EDETACHED ||
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logLine("cannot reach the VM for", classPath_, name, descriptor);
        return {};
    }
    HostResult result = callWithEnv(env, name, descriptor, args);
    vm_->DetachCurrentThread();
    return result;
}

HostResult JniHost::callWithEnv(JNIEnv* env, std::string_view name, std::string_view descriptor,
                                const std::vector<HostArg>& args) {
    // An exception someone else left pending would make every JNI call below undefined.
    if (clearException(env)) {
        logLine("cleared an exception left pending before", classPath_, name, descriptor);
    }
    const std::optional<Signature> signature = parse(descriptor);
    bool argsFit = signature && signature->params.size() == args.size();
    for (std::size_t i = 0; argsFit && i < args.size(); ++i) {
        argsFit = argFits(signature->params[i], args[i]);
    }
    if (!argsFit) {
        logLine("arguments do not match", classPath_, name, descriptor);
        return {};
    }

    const jclass hostClass = class_;
    if (hostClass == nullptr) {
        logLine("no class for", classPath_, name, descriptor);
        return {};
    }
    LocalRefs refs(env);
    const std::string methodName(name);
    const std::string methodDescriptor(descriptor);
    const jmethodID method = env->GetStaticMethodID(hostClass, methodName.c_str(), methodDescriptor.c_str());
    if (method == nullptr) {
        clearException(env);
        logLine("no method", classPath_, name, descriptor);
        return {};
    }

    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const HostArg& arg = args[i];
        if (const auto* number = std::get_if<std::int32_t>(&arg)) {
            values[i].i = *number;
        } else if (const auto* real = std::get_if<float>(&arg)) {
            values[i].f = *real;
        } else if (const auto* flag = std::get_if<bool>(&arg)) {
            values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            const auto& text = std::get<HostText>(arg);
            values[i].l = refs.keep(newString(env, text));
            if (text.has_value() && values[i].l == nullptr) {
                logLine("could not make a string for", classPath_, name, descriptor);
                return {};
            }
        }
    }

    HostResult result{true, std::monostate{}};
    switch (signature->result) {
    case 'V':
        env->CallStaticVoidMethodA(hostClass, method, values.data());
        break;
    case 'Z': {
        const jboolean answer = env->CallStaticBooleanMethodA(hostClass, method, values.data());
        result.value = answer == JNI_TRUE;
        break;
    }
    case 'F':
        result.value = static_cast<float>(env->CallStaticFloatMethodA(hostClass, method, values.data()));
        break;
    default: {
        const auto answer =
            refs.keep(static_cast<jstring>(env->CallStaticObjectMethodA(hostClass, method, values.data())));
        if (!env->ExceptionCheck()) {
            result.value = stringText(env, answer);
        }
        break;
    }
    }
    // The method exists, so the caller sees it as found, but a thrown exception leaves no answer:
    // the caller falls back as it would for a missing method.
    if (clearException(env)) {
        logLine("exception thrown by", classPath_, name, descriptor);
        result.value = std::monostate{};
    }
    return result;
}

jstring JniHost::newString(JNIEnv* env, const HostText& text) {
    if (!text.has_value()) {
        return nullptr;
    }
    const std::u16string units = Utf16::fromUtf8(*text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    const jstring made =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (made == nullptr) {
        clearException(env);
    }
    return made;
}

HostText JniHost::stringText(JNIEnv* env, jstring value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const jsize length = env->GetStringLength(value);
    const jchar* chars = env->GetStringChars(value, nullptr);
    if (chars == nullptr) {
        clearException(env);
        return std::nullopt;
    }
    std::string utf8 = Utf16::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(value, chars);
    return utf8;
}
