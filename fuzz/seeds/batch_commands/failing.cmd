open_collection x.var
export_graphics a,b,c
quit
