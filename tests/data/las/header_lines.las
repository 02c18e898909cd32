~V
VERS. 2.0 :
WRAP. NO :
~W
STRT.M 100 : First depth
NULL. -999.25 : Null value
TIML.hh:mm 23:15 23-JAN-2001:   Time Logger: At Bottom
DATE. 2021-06-14 12:30:00 : Log date
BS  . 1.5 M : Bit size as text
DRILLED  :12/11/2010
HOLE DIA :85.7
COMP. North Drilling
STAT. Texas : State : second colon
LIST OF WORDS WITHOUT POINT
~C
DEPT.M : Depth
HKLA .1000 lbf  :(RT)
PHI.. : Porosity
GR.GAPI: Gamma ray
TDEP..1IN : 0.1-in depth
~A
100 1 0.25 50 1000
