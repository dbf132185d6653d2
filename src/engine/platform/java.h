#pragma once
// The bridge to the platform's Java classes, as an Android build provides it: create an
// object by class name, read a static object field, set an object field, call a method
// by name with boxed arguments, and implement a Java interface on the engine side.
// Desktop builds have no Java environment (Current() is null).
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::java {

class Object;
class Proxy;
using ObjectPtr = std::shared_ptr<Object>;
using ProxyPtr = std::shared_ptr<Proxy>;
// An argument or field value: a boxed 32-bit integer, a string, an object or a proxy.
using Value = std::variant<int32_t, std::string, ObjectPtr, ProxyPtr>;

class Object {
public:
    virtual ~Object() = default;
    virtual void SetField(const std::string& name, const Value& value) = 0;
    // Calls a method that returns nothing the caller reads.
    virtual void Call(const std::string& method, const std::vector<Value>& args) = 0;
};

// An engine-side implementation of a Java interface; the platform calls Invoke on the
// main thread with the method's name and its string arguments.
class Proxy {
public:
    explicit Proxy(std::string interfaceName) : _interface(std::move(interfaceName)) {}
    virtual ~Proxy() = default;
    const std::string& InterfaceName() const { return _interface; }
    virtual void Invoke(const std::string& method, const std::vector<std::string>& args) = 0;

private:
    std::string _interface;
};

class Environment {
public:
    virtual ~Environment() = default;
    // A new object of the class, made with no constructor arguments.
    virtual ObjectPtr NewObject(const std::string& className) = 0;
    virtual ObjectPtr GetStaticObject(const std::string& className, const std::string& field) = 0;

    // The running program's environment, or null where there is no Java.
    static Environment* Current();
    static void SetCurrent(Environment* environment);
};

}  // namespace engine::java
