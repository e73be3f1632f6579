#pragma once
// The busy cursor over the application's windows while a view takes in a file or a
// text, put back however the load ends (an error leaves the click through it).

class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
