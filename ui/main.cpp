/*
 * Starts the application, creates its form and runs the event loop.
 */
#include "Application.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    TApplication Application(argc, argv);
    TForm1* Form1 = nullptr;
    Application.CreateForm(Form1);
    Application.Run();
    return 0;
}
