~Version
 VERS.   2.0 : CWLS log ASCII Standard - VERSION 2.0
 WRAP.   YES : Multiple lines per depth step
~Well
 STRT.FT   910.000 : START DEPTH
 STOP.FT   909.750 : STOP DEPTH
 STEP.FT    -0.125 : STEP
 NULL.   -999.2500 : NULL VALUE
 WELL.   Wrapped 1 : WELL
~Curve
 DEPT.FT     : Depth
 DT  .US/M   : 1 Sonic Travel Time
 RHOB.K/M3   : 2 Bulk Density
 NPHI.V/V    : 3 Neutron Porosity
 RX0 .OHMM   : 4 Resistivity Rxo
 RESS.OHMM   : 5 Resistivity Shallow
 RESM.OHMM   : 6 Resistivity Medium
 RESD.OHMM   : 7 Resistivity Deep
 SP  .MV     : 8 Spontaneous Potential
~A
910.000
  -999.2500  2692.7075     0.3140    19.4086
    19.2000    13.1709    12.2681    -1.5010
909.875
  -999.2500  2712.6460     0.2886    23.3987
    23.1000    13.6129    12.4744    -1.4720
909.750
   123.4000  2692.8137     0.2730    22.5909
    22.3000    13.6821    12.6146
    -1.4804
