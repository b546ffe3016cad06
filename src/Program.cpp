#include "Program.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace {

template <class F>
void Create(TApplication& application, F*& reference, const char* window)
{
    try {
        application.CreateForm(reference);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(window) + ": " + e.what());
    } catch (...) {
        throw std::runtime_error(std::string(window) + ": unknown error");
    }
}

}  // namespace

void CreateForms(TApplication& application)
{
    Create(application, Form1, "the splash window");
    Create(application, Form2, "the board window");
    Create(application, Form3, "the quit confirmation");
    Create(application, Form4, "the full-column alert");
    Create(application, Form5, "the winner window");
    Create(application, Form6, "the draw window");
    Create(application, Form7, "the contact window");
}

int RunProgram(TApplication& application, std::FILE* err)
{
    try {
        application.Initialize();
        CreateForms(application);
    } catch (const std::exception& e) {
        std::fprintf(err, "quarvel: cannot start: %s\n", e.what());
        return 1;
    }
    application.Run();
    return 0;
}
