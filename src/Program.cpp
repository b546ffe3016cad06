/*
 * Builds the windows one after another and enters the message loop only once all are built; a
 * failure travels up as an exception, given the window's name in Create, to RunProgram, which
 * prints it.
 */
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

// F is deduced from the global pointer passed in, so one template serves all seven form types.
template <class F>
void Create(TApplication& application, F*& reference, const char* window)
{
    try {
        application.CreateForm(reference);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(window) + " : " + e.what());
    } catch (...) {
        // RunProgram catches only std::exception, so anything else thrown is turned into one here;
        // otherwise it would escape that handler.
        throw std::runtime_error(std::string(window) + " : erreur inconnue");
    }
}

}  // namespace

void CreateForms(TApplication& application)
{
    Create(application, Form1, "la fenêtre d'accueil");
    Create(application, Form2, "le plateau");
    Create(application, Form3, "la confirmation de sortie");
    Create(application, Form4, "l'alerte de colonne pleine");
    Create(application, Form5, "la fenêtre du gagnant");
    Create(application, Form6, "la fenêtre d'égalité");
    Create(application, Form7, "la fenêtre de contact");
}

int RunProgram(TApplication& application, std::FILE* err)
{
    try {
        application.Initialize();
        CreateForms(application);
    } catch (const std::exception& e) {
        std::fprintf(err, "quarvel: démarrage impossible : %s\n", e.what());
        return 1;
    }
    application.Run();
    return 0;
}
