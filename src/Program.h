// The program's seven windows, created in their fixed order.
#pragma once

class TApplication;

// Creates Form1 to Form7, all hidden, each with its creation handler run.
void CreateForms(TApplication& application);
