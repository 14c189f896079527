// What the capabilities say about a feature or one of its values right now: the product's own
// capabilities combined with every constraint that currently holds.
#pragma once

#include "kvutil/ckstring.h"

class InterpretedState {
public:
    InterpretedState() = default;
    InterpretedState(bool disabled, bool hidden, bool cleared, bool required, CKString infoMessage,
                     CKString constraintMessage, bool readOnly = false)
        : disabled_(disabled), hidden_(hidden), cleared_(cleared), required_(required), readOnly_(readOnly),
          infoMessage_(std::move(infoMessage)), constraintMessage_(std::move(constraintMessage)) {}

    bool IsDisabled() const { return disabled_; }
    bool IsHidden() const { return hidden_; }
    // Disabled and its value is not to be shown.
    bool IsCleared() const { return cleared_; }
    bool IsRequired() const { return required_; }
    // Shown with its value but not to be changed by the user (the product says so); independent of
    // disabled, which constraints switch on and off.
    bool IsReadOnly() const { return readOnly_; }

    bool HasInfoBtnMsg() const { return !infoMessage_.IsEmpty(); }
    const CKString& GetInfoBtnMsg() const { return infoMessage_; }
    // Why a constraint disables or hides it.
    bool HasCbrBtnMsg() const { return !constraintMessage_.IsEmpty(); }
    const CKString& GetCbrBtnMsg() const { return constraintMessage_; }

    friend bool operator==(const InterpretedState&, const InterpretedState&) = default;

private:
    bool disabled_ = false;
    bool hidden_ = false;
    bool cleared_ = false;
    bool required_ = false;
    bool readOnly_ = false;
    CKString infoMessage_;
    CKString constraintMessage_;
};
