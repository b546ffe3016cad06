// Small forms on the layer alone, with the recording backend and virtual
// time: no game behind them.
#pragma once

#include "Application.h"
#include "ManualScheduler.h"
#include "RecordingBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A form that counts its events. N tells the forms apart.
template <int N>
class ProbeForm : public TForm {
public:
    ProbeForm()
        : TForm(
              {.Name = "Probe" + std::to_string(N), .Caption = "Probe", .ClientWidth = 100 * N, .ClientHeight = 50 * N})
    {
        OnCreate = [this](TObject*) { createdWithReference = Self() == this, ++creations; };
        OnShow = [this](TObject*) {
            visibleDuringShow = Visible();
            ++shows;
        };
        OnActivate = [this](TObject*) { ++activations; };
    }
    using TForm::Add;
    using TForm::AddTimer;

    static ProbeForm*& Self()
    {
        static ProbeForm* self = nullptr;
        return self;
    }

    int creations = 0;
    int shows = 0;
    int activations = 0;
    bool createdWithReference = false;
    bool visibleDuringShow = true;
};

class LayerTest : public ::testing::Test {
protected:
    LayerTest()
    {
        app.CreateForm(ProbeForm<1>::Self());
        app.CreateForm(ProbeForm<2>::Self());
        app.CreateForm(ProbeForm<3>::Self());
        a = ProbeForm<1>::Self();
        b = ProbeForm<2>::Self();
        c = ProbeForm<3>::Self();
    }

    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (const TForm* form : app.Stack())
            names.push_back(form->Name());
        return names;
    }
    std::string Active() const { return app.ActiveForm() ? app.ActiveForm()->Name() : std::string(); }
    void Show(TForm& form)
    {
        app.Dispatch([&] { form.Show(); });
    }
    void Hide(TForm& form)
    {
        app.Dispatch([&] { form.Hide(); });
    }

    ManualScheduler scheduler;
    RecordingBackend backend;
    TApplication app{backend, scheduler.Timers(), scheduler};
    ProbeForm<1>* a = nullptr;
    ProbeForm<2>* b = nullptr;
    ProbeForm<3>* c = nullptr;
};
