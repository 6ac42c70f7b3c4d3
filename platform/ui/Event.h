#pragma once
// An event property: a handler or nothing, as std::function, but one pointer wide. Every control
// carries seven of them and nearly all stay empty; a map with thousands of markers notices the
// difference (std::function is four pointers).
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature> class TEvent;

template <class... Args> class TEvent<void(Args...)> {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F>
    requires(!std::same_as<std::decay_t<F>, TEvent> && std::invocable<std::decay_t<F>&, Args...>)
        TEvent(F&& handler)
        : handler_(std::make_unique<THandler<std::decay_t<F>>>(std::forward<F>(handler))) {}

    TEvent(const TEvent& other) : handler_(other.handler_ ? other.handler_->Clone() : nullptr) {}
    TEvent(TEvent&&) noexcept = default;
    TEvent& operator=(TEvent other) noexcept {
        handler_ = std::move(other.handler_);
        return *this;
    }

    explicit operator bool() const { return handler_ != nullptr; }
    // Calls the handler; nothing happens without one.
    void operator()(Args... args) const {
        if (handler_) handler_->Call(std::forward<Args>(args)...);
    }

private:
    struct TBase {
        virtual ~TBase() = default;
        virtual void Call(Args... args) = 0;
        virtual std::unique_ptr<TBase> Clone() const = 0;
    };
    template <class F> struct THandler final : TBase {
        explicit THandler(F f) : f_(std::move(f)) {}
        void Call(Args... args) override { f_(std::forward<Args>(args)...); }
        std::unique_ptr<TBase> Clone() const override { return std::make_unique<THandler>(f_); }
        F f_;
    };

    std::unique_ptr<TBase> handler_;
};
