! Writes the sample data file in the sequential layout and the output file that the
! scripted session docs/examples/first-session.txt must leave, with gfortran's own
! editing, so that neither depends on VELTA's writer or number editing.
!   denmark.txt        in:  55 quarters of LRM LRY LPY IBO IDE (from data_denmark.R)
!   denmark.dat        out: header (I5,A8,I3,2I7), values (4G19.10), per series
!   first-session.out  out: the table of all five series over 1974:1-1987:3, read
!                      back from denmark.dat, as the session prints it
! Records are written with LF; the test compares after dropping the CR of CR LF.
program data_sample
  implicit none
  integer, parameter :: n = 55, nv = 5
  character(len=8), parameter :: names(nv) = [character(len=8) :: 'LRM', 'LRY', 'LPY', 'IBO', 'IDE']
  character(len=80) :: title
  character(len=27) :: rest
  character(len=8) :: name
  double precision :: x(n, nv), y(n, nv)
  integer :: i, k, num, flag, d1, d2, code(n)

  open (10, file='denmark.txt', status='old')
  do i = 1, n
    read (10, *) (x(i, k), k = 1, nv)
  end do
  close (10)

  open (11, file='denmark.dat', status='replace')
  do k = 1, nv
    write (11, '(I5,A8,I3,2I7)') k, names(k), 0, 197401, 198703
    write (11, '(4G19.10)') (x(i, k), i = 1, n)
  end do
  close (11)

  ! Read back as the sequential reader does: fixed columns 1-13, then three integers
  ! in free format from columns 14-40, then one free-format read of the values.
  open (11, file='denmark.dat', status='old')
  do k = 1, nv
    read (11, '(I5,A8,A27)') num, name, rest
    read (rest, *) flag, d1, d2
    if (name /= names(k) .or. d1 /= 197401 .or. d2 /= 198703) stop 'header read back wrongly'
    read (11, *) (y(i, k), i = 1, n)
  end do
  close (11)

  do i = 1, n
    code(i) = 100 * (1974 + (i - 1) / 4) + mod(i - 1, 4) + 1
  end do
  title = 'DANISH MONEY DEMAND DATA, QUARTERLY'
  open (12, file='first-session.out', status='replace')
  write (12, '(A1,6X,A80)') '1', title
  write (12, '(1X,79A1)') ('*', i = 1, 79)
  write (12, '(7X,5(A2,A8,A2))') ('  ', names(k), '  ', k = 1, nv)
  write (12, '(1X,79A1)') ('*', i = 1, 79)
  do i = 1, n
    write (12, '(1X,I6,1X,A1,5G12.6)') code(i), '*', (y(i, k), k = 1, nv)
  end do
  write (12, '(A)') ''
  write (12, '(A)') ''
  close (12)
end program data_sample
